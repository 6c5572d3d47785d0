/*
 * Converts an age list entry to and from a fixed 2464-byte block. Every field has a constant
 * offset, so read and write must use the same offsets and field sizes.
 */
#include "pnNetAgeInfo.h"

#include <string>

namespace {

uint32_t getU32(const unsigned char* p)
{
    // Lowest byte first, so bytes 90 09 00 00 (hex) give 2448. The casts keep the shift by 24
    // unsigned.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void putU32(unsigned char* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(value >> (8 * i));
}

plString readText(const unsigned char* p, size_t units)
{
    std::u16string text;
    for (size_t i = 0; i < units; ++i) {
        char16_t unit = char16_t(p[2 * i] | (p[2 * i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return plString::FromUtf16(text.c_str(), text.size());
}

void writeText(unsigned char* p, size_t units, const plString& value)
{
    std::u16string text = value.wstr();
    // Leaves room for the final 0 unit: a field of 64 units keeps at most 63.
    if (text.size() > units - 1)
        text.resize(units - 1);
    for (size_t i = 0; i < text.size(); ++i) {
        p[2 * i] = uint8_t(text[i]);
        p[2 * i + 1] = uint8_t(text[i] >> 8);
    }
    // Only the last unit is cleared; units between a shorter text and this one rely on the
    // zero-filled buffer.
    p[2 * (units - 1)] = 0;
    p[2 * (units - 1) + 1] = 0;
}

} // namespace

void pnNetAgeInfo::read(const unsigned char* data)
{
    fUuid.read(data);
    fText1 = readText(data + 16, 64);
    fText2 = readText(data + 144, 64);
    fText3 = readText(data + 272, 64);
    // 1024 units take 2048 bytes, so the values begin at 400 + 2048 = 2448.
    fText4 = readText(data + 400, 1024);
    fValue1 = getU32(data + 2448);
    fValue2 = getU32(data + 2452);
    fValue3 = getU32(data + 2456);
    fValue4 = getU32(data + 2460);
}

void pnNetAgeInfo::write(unsigned char* data) const
{
    fUuid.write(data);
    writeText(data + 16, 64, fText1);
    writeText(data + 144, 64, fText2);
    writeText(data + 272, 64, fText3);
    writeText(data + 400, 1024, fText4);
    putU32(data + 2448, fValue1);
    putU32(data + 2452, fValue2);
    putU32(data + 2456, fValue3);
    putU32(data + 2460, fValue4);
}
