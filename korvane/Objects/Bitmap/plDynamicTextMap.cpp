/*
 * Loads and saves a text map's size and alpha flag after its plBitmap part, in the stream and as
 * text. Both inputs are checked for range before a field of this class changes, so a refused size
 * leaves the old values. The range is 0 to 2147483647 on a side.
 */
#include "Objects/Bitmap/plDynamicTextMap.h"

#include "Debug/hsExceptions.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "Stream/hsStream.h"

#include <cstdint>

KV_REGISTER_CREATABLE(plDynamicTextMap);

void plDynamicTextMap::read(hsStream* S, plResManager* mgr)
{
    plBitmap::read(S, mgr);
    // The stored word is taken as signed, so 0xFFFFFFFF becomes -1 and is refused below.
    const int32_t width = static_cast<int32_t>(S->readInt());
    const int32_t height = static_cast<int32_t>(S->readInt());
    const uint8_t hasAlpha = S->readByte();
    if (width < 0 || height < 0)
        throw hsBadParamException(__FILE__, __LINE__, "Dynamic text map size out of range");
    if (hasAlpha > 1)
        throw hsBadParamException(
            __FILE__, __LINE__, "Dynamic text map has-alpha byte is not 0 or 1");
    fWidth = width;
    fHeight = height;
    fHasAlpha = hasAlpha != 0;
}

void plDynamicTextMap::write(hsStream* S, plResManager* mgr) const
{
    plBitmap::write(S, mgr);
    S->writeInt(static_cast<uint32_t>(fWidth));
    S->writeInt(static_cast<uint32_t>(fHeight));
    S->writeBool(fHasAlpha);
}

void plDynamicTextMap::IPrcWrite(pfPrcHelper* prc) const
{
    plBitmap::IPrcWrite(prc);
    prc->startTag("DynTextMapParams");
    prc->writeParam("Width", fWidth);
    prc->writeParam("Height", fHeight);
    prc->writeParam("HasAlpha", fHasAlpha);
    prc->endTag(true);
}

void plDynamicTextMap::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() != "DynTextMapParams") {
        plBitmap::IPrcParse(tag, mgr);
        return;
    }
    // Kept as long long so that 2147483648 is still seen as too large instead of turning negative
    // in the cast.
    const long long width = tag->getParamInt("Width");
    const long long height = tag->getParamInt("Height");
    if (width < 0 || width > INT32_MAX || height < 0 || height > INT32_MAX)
        tag->fail("Dynamic text map size out of range");
    fWidth = static_cast<int32_t>(width);
    fHeight = static_cast<int32_t>(height);
    fHasAlpha = tag->getParamBool("HasAlpha");
}
