/*
 * Builds signed little-endian integers from readByte; bytes missing at the end count as 0xFF, so
 * callers must check overrun() to tell them from data.
 */
#include "PycData.h"

int PycData::readInt16()
{
    int low = readByte() & 0xFF;
    int high = readByte() & 0xFF;
    int value = low | (high << 8);
    return (value & 0x8000) ? value - 0x10000 : value;
}

int32_t PycData::readInt32()
{
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= uint32_t(readByte() & 0xFF) << shift;
    return int32_t(value);
}

int64_t PycData::readInt64()
{
    // The uint32_t cast stops a negative low half from sign-extending over the high half.
    uint64_t low = uint32_t(readInt32());
    uint64_t high = uint32_t(readInt32());
    return int64_t(low | (high << 32));
}
