/*
 * Converts key lists to and from a counted binary run, and key lists and single keys to and from
 * PRC elements, leaving the encoding of each key to plResManager.
 */
#include "Objects/plKeyListIO.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/plResManager.h"
#include "Stream/hsStream.h"

namespace plKeyListIO {

void readKeys(hsStream* S, plResManager* mgr, std::vector<plKey>& keys, const char* what)
{
    const uint32_t count = S->readInt();
    // A key reference takes at least its one-byte "present" flag.
    S->checkCount(count, 1, what);
    // The old keys go only after the count check, and reserve must wait for it too, or a corrupt
    // count could ask for a huge allocation.
    keys.clear();
    keys.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        keys.push_back(mgr->readKey(S));
}

void writeKeys(hsStream* S, plResManager* mgr, const std::vector<plKey>& keys)
{
    S->writeInt(static_cast<uint32_t>(keys.size()));
    for (const plKey& key : keys)
        mgr->writeKey(S, key);
}

void prcWriteKeys(pfPrcHelper* prc, const char* name, const std::vector<plKey>& keys)
{
    // An empty list becomes a short element, which closes itself, so closeTag is not called;
    // prcParseKeys turns it back into an empty list.
    if (keys.empty()) {
        prc->writeSimpleTag(name, true);
        return;
    }
    prc->writeSimpleTag(name);
    for (const plKey& key : keys)
        plResManager::PrcWriteKey(prc, key);
    prc->closeTag();
}

std::vector<plKey> prcParseKeys(const pfPrcTag* tag, plResManager* mgr)
{
    std::vector<plKey> keys;
    for (const pfPrcTag* child = tag->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getName() != "plKey")
            child->fail(plString::Format("<%s> holds only <plKey> elements", tag->getName().c_str()));
        keys.push_back(mgr->prcParseKey(child));
    }
    return keys;
}

void prcWriteKey(pfPrcHelper* prc, const char* name, const plKey& key)
{
    prc->writeSimpleTag(name);
    plResManager::PrcWriteKey(prc, key);
    prc->closeTag();
}

plKey prcParseKey(const pfPrcTag* tag, plResManager* mgr)
{
    // The count is tested first because an empty element has no first child to ask for its name.
    if (tag->countChildren() != 1 || tag->getFirstChild()->getName() != "plKey")
        tag->fail(plString::Format("<%s> must hold exactly one <plKey>", tag->getName().c_str()));
    return mgr->prcParseKey(tag->getFirstChild());
}

} // namespace plKeyListIO
