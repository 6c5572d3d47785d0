/*
 * Converts a manifest entry between UTF-16 units and its fields. The helper readers advance a
 * shared cursor and return false on failure; the writers return the advanced cursor. Reading and
 * writing must visit the fields in the same order, because nothing in the units labels them.
 */
#include "pnFileManifest.h"

#include "Debug/hsExceptions.h"

#include <string>

namespace {

// The units up to the next 0 unit before `end`; false when there is none.
bool readText(const unsigned short*& p, const unsigned short* end, std::u16string& text)
{
    text.clear();
    while (p < end && *p != 0)
        text.push_back(char16_t(*p++));
    if (p >= end)
        return false;
    ++p; // the terminator
    return true;
}

bool readValue(const unsigned short*& p, const unsigned short* end, uint32_t& value)
{
    // The third unit is the separator and is skipped: units 1, 2, 0 give 0x00010002.
    if (end - p < 3)
        return false;
    value = (uint32_t(p[0]) << 16) | p[1];
    p += 3;
    return true;
}

bool readHash(const unsigned short*& p, const unsigned short* end, plMD5Hash& hash)
{
    std::u16string text;
    if (!readText(p, end, text) || text.size() != 32)
        return false;
    std::string digits;
    for (char16_t unit : text) {
        // Tested before narrowing to char, which would turn a unit such as 0x0141 into the digit
        // 'A'.
        if (unit > 0x7F)
            return false;
        digits.push_back(char(unit));
    }
    if (!plMD5Hash::IsHex(digits.c_str()))
        return false;
    hash.fromHex(digits.c_str());
    return true;
}

unsigned short* writeText(unsigned short* p, const std::u16string& text)
{
    for (char16_t unit : text)
        *p++ = unit;
    *p++ = 0;
    return p;
}

unsigned short* writeValue(unsigned short* p, uint32_t value)
{
    *p++ = uint16_t(value >> 16);
    *p++ = uint16_t(value & 0xFFFF);
    *p++ = 0;
    return p;
}

} // namespace

const unsigned short* pnFileManifest::read(const unsigned short* p)
{
    // A well-formed entry ends within the longest texts the protocol allows.
    const unsigned short* end = p;
    // Stops just past the second 0 unit, where text 2 ends, so the input must hold two 0 units.
    for (int zeros = 0; zeros < 2; ++end)
        if (*end == 0)
            ++zeros;
    end += 33 + 33 + 9;
    const unsigned short* next = read(p, end);
    // A rejected entry still moves the caller on, to the computed end.
    return next ? next : end;
}

const unsigned short* pnFileManifest::read(const unsigned short* p, const unsigned short* end)
{
    // Filled first and assigned to this object only once every field has parsed.
    pnFileManifest entry;
    std::u16string text;
    if (!readText(p, end, text))
        return nullptr;
    entry.fText1 = plString::FromUtf16(text.c_str(), text.size());
    if (!readText(p, end, text))
        return nullptr;
    entry.fText2 = plString::FromUtf16(text.c_str(), text.size());
    if (!readHash(p, end, entry.fHash1) || !readHash(p, end, entry.fHash2))
        return nullptr;
    if (!readValue(p, end, entry.fValue1) || !readValue(p, end, entry.fValue2)
        || !readValue(p, end, entry.fValue3))
        return nullptr;
    *this = entry;
    return p;
}

unsigned short* pnFileManifest::write(unsigned short* p) const
{
    p = writeText(p, fText1.wstr());
    p = writeText(p, fText2.wstr());
    p = writeText(p, fHash1.toHex().wstr());
    p = writeText(p, fHash2.toHex().wstr());
    p = writeValue(p, fValue1);
    p = writeValue(p, fValue2);
    return writeValue(p, fValue3);
}

unsigned pnFileManifest::calcSize() const
{
    // 77 is 2 text terminators, 2 * 33 digest units and 3 * 3 value units; texts of 3 and 5 units
    // give 85.
    return unsigned(fText1.wstr().size() + fText2.wstr().size() + 77);
}
