/*
 * Loads, saves and range-checks the drawable pairs and region keys of a scene object's draw
 * interface, in a binary form and in a tagged text form. A pair lives in two parallel vectors, so
 * entry i of one belongs to entry i of the other and both must change together. Each form handles
 * the plObjInterface part through the base class and leaves unknown text elements to it.
 */
#include "Objects/Scene/plDrawInterface.h"

#include "Debug/hsExceptions.h"
#include "Objects/plKeyListIO.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/plResManager.h"
#include "Stream/hsStream.h"

KV_REGISTER_CREATABLE(plDrawInterface);

plKey plDrawInterface::getDrawable(size_t i) const
{
    // The index is unsigned, so a caller's -1 wraps to a huge value and fails this same test.
    if (i >= fDrawables.size())
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Drawable %zu out of range (%zu drawables)", i, fDrawables.size())
                .str());
    return fDrawables[i];
}

int plDrawInterface::getDrawableKey(size_t i) const
{
    if (i >= fDrawableKeys.size())
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Drawable %zu out of range (%zu drawables)", i, fDrawableKeys.size())
                .str());
    return fDrawableKeys[i];
}

// Body: the interface body, a u32 pair count, each pair as the drawable's
// key and its DI index (int32), then the region keys.
void plDrawInterface::read(hsStream* S, plResManager* mgr)
{
    plObjInterface::read(S, mgr);
    const uint32_t count = S->readInt();
    // A key takes at least one byte, the index four.
    S->checkCount(count, 5, "drawables");
    fDrawables.clear();
    fDrawableKeys.clear();
    // Room is reserved only after the count check, so a damaged count is tested before it sizes an
    // allocation.
    fDrawables.reserve(count);
    fDrawableKeys.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        fDrawables.push_back(mgr->readKey(S));
        // The cast through int32_t restores the sign: a stored 0xFFFFFFFF becomes -1.
        fDrawableKeys.push_back(int(int32_t(S->readInt())));
    }
    plKeyListIO::readKeys(S, mgr, fRegions, "regions");
}

void plDrawInterface::write(hsStream* S, plResManager* mgr) const
{
    plObjInterface::write(S, mgr);
    S->writeInt(uint32_t(fDrawables.size()));
    for (size_t i = 0; i < fDrawables.size(); ++i) {
        mgr->writeKey(S, fDrawables[i]);
        S->writeInt(uint32_t(int32_t(fDrawableKeys[i])));
    }
    plKeyListIO::writeKeys(S, mgr, fRegions);
}

void plDrawInterface::IPrcWrite(pfPrcHelper* prc) const
{
    plObjInterface::IPrcWrite(prc);
    prc->writeSimpleTag("Drawables");
    for (size_t i = 0; i < fDrawables.size(); ++i) {
        prc->startTag("Drawable");
        // Parameters belong to the opening tag, so DIIndex goes out before endTag and the Key
        // child after it.
        prc->writeParam("DIIndex", fDrawableKeys[i]);
        prc->endTag();
        plKeyListIO::prcWriteKey(prc, "Key", fDrawables[i]);
        prc->closeTag();
    }
    prc->closeTag();
    plKeyListIO::prcWriteKeys(prc, "Regions", fRegions);
}

void plDrawInterface::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() == "Drawables") {
        // The element replaces the whole list; both vectors are emptied together to keep the pairs
        // aligned.
        fDrawables.clear();
        fDrawableKeys.clear();
        for (const auto& child : tag->getChildren()) {
            if (child->getName() != "Drawable")
                child->fail("Expected a Drawable element");
            const long long index = child->getParamInt("DIIndex");
            // Allows -1 for none up to the largest int32, so the narrowing to int below loses
            // nothing.
            if (index < -1 || index > 0x7FFFFFFF)
                child->fail("DIIndex out of range");
            const pfPrcTag* key = child->findChild("Key");
            if (!key)
                child->fail("Drawable needs a Key");
            fDrawables.push_back(plKeyListIO::prcParseKey(key, mgr));
            fDrawableKeys.push_back(int(index));
        }
    } else if (tag->getName() == "Regions") {
        fRegions = plKeyListIO::prcParseKeys(tag, mgr);
    } else {
        plObjInterface::IPrcParse(tag, mgr);
    }
}
