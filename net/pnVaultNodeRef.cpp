/*
 * Packs a vault reference as three little-endian u32 values at offsets 0, 4 and 8 and a byte at
 * 12. No length is passed, so callers must supply 13 bytes.
 */
#include "pnVaultNodeRef.h"

namespace {

uint32_t getU32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void putU32(unsigned char* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(value >> (8 * i));
}

} // namespace

void pnVaultNodeRef::read(const unsigned char* data)
{
    fFirst = getU32(data);
    fSecond = getU32(data + 4);
    fThird = getU32(data + 8);
    fFlag = data[12];
}

void pnVaultNodeRef::write(unsigned char* data) const
{
    putU32(data, fFirst);
    putU32(data + 4, fSecond);
    putU32(data + 8, fThird);
    data[12] = fFlag;
}
