/*
 * Turns numbers and strings into bytes and back on top of the virtual read and write that each
 * concrete stream supplies. Wider values are built from narrower ones, so the byte order is
 * settled in the 16-bit and 32-bit methods alone. Strings read from data have their length checked
 * against the bytes left before memory is set aside for them.
 */
#include "Stream/hsStream.h"

#include "Debug/hsExceptions.h"

#include <cstring>
#include <vector>

void hsStream::checkCount(uint64_t count, uint64_t elementSize, const char* what) const
{
    if (elementSize == 0)
        elementSize = 1;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow on a huge count.
    // With 10 bytes left and elements of 4, two pass and three throw.
    if (count > remaining() / elementSize) {
        throw hsBadParamException(__FILE__, __LINE__,
                                  plString::Format("Invalid %s count %llu at offset %u (%u bytes left)",
                                                   what, static_cast<unsigned long long>(count), pos(),
                                                   remaining())
                                      .str());
    }
}

uint8_t hsStream::readByte()
{
    uint8_t v;
    read(1, &v);
    return v;
}

bool hsStream::readBool()
{
    // Any nonzero byte counts as true, but writeBool stores only 0 or 1, so a 2 read and written
    // back becomes 1.
    return readByte() != 0;
}

uint16_t hsStream::readShort()
{
    uint8_t b[2];
    read(2, b);
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t hsStream::readInt()
{
    uint8_t b[4];
    read(4, b);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

uint64_t hsStream::readLong()
{
    // Two separate statements fix the order of the reads: the low half comes first in the stream.
    uint64_t low = readInt();
    uint64_t high = readInt();
    return low | (high << 32);
}

float hsStream::readFloat()
{
    uint32_t bits = readInt();
    float v;
    // Copies the bit pattern instead of converting the number.
    memcpy(&v, &bits, 4);
    return v;
}

double hsStream::readDouble()
{
    uint64_t bits = readLong();
    double v;
    memcpy(&v, &bits, 8);
    return v;
}

void hsStream::writeByte(uint8_t value)
{
    write(1, &value);
}

void hsStream::writeBool(bool value)
{
    writeByte(value ? 1 : 0);
}

void hsStream::writeShort(uint16_t value)
{
    uint8_t b[2] = { uint8_t(value), uint8_t(value >> 8) };
    write(2, b);
}

void hsStream::writeInt(uint32_t value)
{
    uint8_t b[4] = { uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24) };
    write(4, b);
}

void hsStream::writeLong(uint64_t value)
{
    writeInt(uint32_t(value));
    writeInt(uint32_t(value >> 32));
}

void hsStream::writeFloat(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, 4);
    writeInt(bits);
}

void hsStream::writeDouble(double value)
{
    uint64_t bits;
    memcpy(&bits, &value, 8);
    writeLong(bits);
}

plString hsStream::readStr(size_t length)
{
    checkCount(length, 1, "string byte");
    std::string text(length, '\0');
    if (length)
        read(length, &text[0]);
    return text;
}

void hsStream::writeStr(const plString& text)
{
    if (text.len())
        write(text.len(), text.c_str());
}

plString hsStream::readSafeStr()
{
    uint16_t length = readShort();
    return readStr(length);
}

void hsStream::writeSafeStr(const plString& text)
{
    // Tested before the count goes out, so a string that is too long leaves nothing half written.
    if (text.len() > 0xFFFF)
        throw hsBadParamException(__FILE__, __LINE__, "String too long for a safe string");
    writeShort(static_cast<uint16_t>(text.len()));
    writeStr(text);
}

plString hsStream::readSafeWStr()
{
    uint16_t count = readShort();
    checkCount(count, 2, "wide string unit");
    std::vector<pl_wchar_t> units(count);
    for (auto& unit : units)
        unit = readShort();
    return plString::FromUtf16(units.data(), units.size());
}

void hsStream::writeSafeWStr(const plString& text)
{
    std::u16string units = text.wstr();
    // The limit counts UTF-16 units, not characters: one outside the basic plane takes two.
    if (units.size() > 0xFFFF)
        throw hsBadParamException(__FILE__, __LINE__, "String too long for a safe string");
    writeShort(static_cast<uint16_t>(units.size()));
    for (char16_t unit : units)
        writeShort(unit);
}
