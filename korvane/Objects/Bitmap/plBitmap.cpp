/*
 * Carries the fields common to bitmaps between memory, streams and PRC text. In the stream they
 * take six bytes after the keyed object's part, and nothing marks where one ends, so read and
 * write must agree on order and sizes. PRC text names each value and is range-checked on the way
 * in.
 */
#include "Objects/Bitmap/plBitmap.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "Stream/hsStream.h"

// plBitmap is not registered: objects of class 3 itself (which hold more
// than the base fields) stay raw data, while its subclasses are modelled.

const char* const plBitmap::kSpaceNames[]
    = { "kNoSpace", "kDirectSpace", "kGraySpace", "kIndexSpace" };
// Computed from the array, so it follows when a name is added; now 4.
const size_t plBitmap::kNumSpaceNames = sizeof(kSpaceNames) / sizeof(kSpaceNames[0]);

void plBitmap::read(hsStream* S, plResManager* mgr)
{
    hsKeyedObject::read(S, mgr);
    fPixelSize = S->readByte();
    fSpace = S->readByte();
    fFlags = S->readShort();
    fCompressionType = S->readByte();
    fSubType = S->readByte();
}

void plBitmap::write(hsStream* S, plResManager* mgr) const
{
    hsKeyedObject::write(S, mgr);
    S->writeByte(fPixelSize);
    S->writeByte(fSpace);
    S->writeShort(fFlags);
    S->writeByte(fCompressionType);
    S->writeByte(fSubType);
}

void plBitmap::IPrcWrite(pfPrcHelper* prc) const
{
    hsKeyedObject::IPrcWrite(prc);
    prc->startTag("BitmapParams");
    prc->writeParam("PixelSize", (unsigned int)fPixelSize);
    prc->writeParam("Space", (unsigned int)fSpace);
    // Four hex digits cover all 16 bits.
    prc->writeParamHex("Flags", fFlags, 4);
    prc->writeParam("Compression", (unsigned int)fCompressionType);
    prc->writeParam("SubType", (unsigned int)fSubType);
    prc->endTag(true);
}

void plBitmap::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() != "BitmapParams") {
        hsKeyedObject::IPrcParse(tag, mgr);
        return;
    }
    // Checks the range before narrowing, since the cast alone would turn 256 into 0.
    auto byteParam = [tag](const char* name) {
        const unsigned long long v = tag->getParamUint(name);
        if (v > 0xFF)
            tag->fail(plString::Format("%s does not fit in a byte", name));
        return static_cast<uint8_t>(v);
    };
    // Fields are set one at a time, so a failure at a later parameter leaves the earlier ones
    // changed.
    fPixelSize = byteParam("PixelSize");
    fSpace = byteParam("Space");
    const unsigned long long flags = tag->getParamUint("Flags");
    // Refuses 0x10000, which the cast below would turn into 0.
    if (flags > 0xFFFF)
        tag->fail("Flags do not fit in 16 bits");
    fFlags = static_cast<uint16_t>(flags);
    fCompressionType = byteParam("Compression");
    fSubType = byteParam("SubType");
}
