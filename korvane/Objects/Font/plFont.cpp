/*
 * Checks, loads and saves a font's bitmap and character table. The byte size of the bitmap is not
 * stored in the P2F form but worked out from width, height and bit depth, so these must agree with
 * the pixels held. setBitmap and readP2F both enforce this, and writeP2F relies on it.
 */
#include "plFont.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

namespace {
// Rounds up to whole bytes over the entire bitmap, not row by row: 3 x 3 at 1 bit is 9 bits, (9 +
// 7) / 8 = 2 bytes. The cast widens the product, as 65536 x 65536 would wrap to 0 in 32 bits.
uint64_t bitmapBytes(uint32_t width, uint32_t height, uint8_t bpp)
{
    return (uint64_t(width) * height * bpp + 7) / 8;
}

bool validBPP(uint8_t bpp)
{
    return bpp == 1 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}
} // namespace

// The check comes before the first assignment, so a refused bitmap leaves the old one in place
// with its dimensions.
void plFont::setBitmap(
    uint32_t width, uint32_t height, uint8_t bpp, const std::vector<uint8_t>& pixels)
{
    if (!validBPP(bpp) || pixels.size() != bitmapBytes(width, height, bpp))
        throw hsBadParamException(__FILE__, __LINE__, "Font bitmap size does not match");
    fWidth = width;
    fHeight = height;
    fBPP = bpp;
    fBitmap = pixels;
}

void plFont::readP2F(hsStream* stream)
{
    const uint32_t start = stream->pos();
    const uint32_t magic = stream->readInt();
    if (magic != kP2FMagic) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Not a P2F font at offset %u (first word 0x%08X)", start, magic)
                .str());
    }
    // Filled on the side and moved into this font at the very end, which keeps the current font
    // intact when a later read or check throws.
    plFont font;
    font.fName = stream->readSafeStr();
    font.fSize = stream->readByte();
    font.fFlags = stream->readInt();
    font.fFirstChar = stream->readShort();
    font.fWidth = stream->readInt();
    font.fHeight = stream->readInt();
    font.fBPP = stream->readByte();
    if (!validBPP(font.fBPP)) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Invalid font bit depth %u", unsigned(font.fBPP)).str());
    }
    const uint64_t bytes = bitmapBytes(font.fWidth, font.fHeight, font.fBPP);
    // Must precede the resize, so that a huge claimed size is refused before memory is allocated
    // for it.
    stream->checkCount(bytes, 1, "font bitmap byte");
    font.fBitmap.resize(static_cast<size_t>(bytes));
    if (bytes)
        stream->read(font.fBitmap.size(), font.fBitmap.data());

    const uint32_t count = stream->readInt();
    // A character takes 20 bytes: five fields of 4 bytes each.
    stream->checkCount(count, 20, "font character");
    font.fCharacters.resize(count);
    for (Character& ch : font.fCharacters) {
        ch.bitmapOffset = stream->readInt();
        ch.height = stream->readInt();
        ch.baseline = static_cast<int32_t>(stream->readInt());
        ch.leftKern = stream->readFloat();
        ch.rightKern = stream->readFloat();
        // An offset equal to the bitmap size passes: with 64 bytes, 64 is accepted and 65 throws.
        if (ch.bitmapOffset > font.fBitmap.size()) {
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format("Font character offset %u lies outside the bitmap (%u bytes)",
                    ch.bitmapOffset, unsigned(font.fBitmap.size()))
                    .str());
        }
    }
    *this = std::move(font);
}

void plFont::writeP2F(hsStream* stream) const
{
    stream->writeInt(kP2FMagic);
    stream->writeSafeStr(fName);
    stream->writeByte(fSize);
    stream->writeInt(fFlags);
    stream->writeShort(fFirstChar);
    stream->writeInt(fWidth);
    stream->writeInt(fHeight);
    stream->writeByte(fBPP);
    if (!fBitmap.empty())
        stream->write(fBitmap.size(), fBitmap.data());
    stream->writeInt(static_cast<uint32_t>(fCharacters.size()));
    for (const Character& ch : fCharacters) {
        stream->writeInt(ch.bitmapOffset);
        stream->writeInt(ch.height);
        // The cast keeps the bit pattern, so a baseline of -1 goes out as 0xFFFFFFFF and readP2F
        // casts it back to -1.
        stream->writeInt(static_cast<uint32_t>(ch.baseline));
        stream->writeFloat(ch.leftKern);
        stream->writeFloat(ch.rightKern);
    }
}
