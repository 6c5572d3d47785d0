/*
 * Converts a 128-bit identifier between its four fields, its 16-byte layout and its text form. The
 * byte-array read and write do the layout work; the stream versions pass a local 16-byte buffer
 * through them, so both routes keep one format. Equality compares field by field, and the null
 * test is built on it.
 */
#include "Util/plUuid.h"

#include "Stream/hsStream.h"
#include "Util/plString.h"

#include <cstring>

plUuid::plUuid(uint32_t data1, uint16_t data2, uint16_t data3, const uint8_t data4[8])
    : fData1(data1)
    , fData2(data2)
    , fData3(data3)
{
    memcpy(fData4, data4, sizeof(fData4));
}

void plUuid::read(const unsigned char* bytes)
{
    // Shifting single bytes gives the same value on any host: 33 22 11 00 becomes 0x00112233. The
    // casts keep a top byte of 0x80 or more from overflowing a signed int.
    fData1 = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16)
        | (uint32_t(bytes[3]) << 24);
    fData2 = uint16_t(bytes[4] | (bytes[5] << 8));
    fData3 = uint16_t(bytes[6] | (bytes[7] << 8));
    memcpy(fData4, bytes + 8, sizeof(fData4));
}

void plUuid::write(unsigned char* bytes) const
{
    bytes[0] = uint8_t(fData1);
    bytes[1] = uint8_t(fData1 >> 8);
    bytes[2] = uint8_t(fData1 >> 16);
    bytes[3] = uint8_t(fData1 >> 24);
    bytes[4] = uint8_t(fData2);
    bytes[5] = uint8_t(fData2 >> 8);
    bytes[6] = uint8_t(fData3);
    bytes[7] = uint8_t(fData3 >> 8);
    memcpy(bytes + 8, fData4, sizeof(fData4));
}

void plUuid::read(hsStream* stream)
{
    unsigned char bytes[kSize];
    stream->read(kSize, bytes);
    read(bytes);
}

void plUuid::write(hsStream* stream) const
{
    unsigned char bytes[kSize];
    write(bytes);
    stream->write(kSize, bytes);
}

bool plUuid::isNull() const
{
    static const plUuid null;
    return *this == null;
}

plString plUuid::toString() const
{
    return plString::Format("%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", fData1, fData2,
        fData3, fData4[0], fData4[1], fData4[2], fData4[3], fData4[4], fData4[5], fData4[6],
        fData4[7]);
}

bool plUuid::operator==(const plUuid& other) const
{
    return fData1 == other.fData1 && fData2 == other.fData2 && fData3 == other.fData3
        && memcmp(fData4, other.fData4, sizeof(fData4)) == 0;
}
