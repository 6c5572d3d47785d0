#ifndef KORVANENET_PNVAULTNODEREF_H
#define KORVANENET_PNVAULTNODEREF_H

#include "pnExport.h"

#include <cstdint>

/// One parent-child reference of the vault as the auth server sends it:
/// three u32 values and one byte, 13 bytes packed, little-endian. The
/// library gives the values no meaning; equality compares the first two.
class PN_EXPORT pnVaultNodeRef {
public:
    static const unsigned kWireSize = 13;

    uint32_t fFirst = 0;
    uint32_t fSecond = 0;
    uint32_t fThird = 0;
    uint8_t fFlag = 0;

    /// Reads the 13 bytes at `data`.
    void read(const unsigned char* data);
    /// Writes 13 bytes to `data`.
    void write(unsigned char* data) const;

    bool operator==(const pnVaultNodeRef& other) const
    {
        return fFirst == other.fFirst && fSecond == other.fSecond;
    }
    bool operator!=(const pnVaultNodeRef& other) const { return !(*this == other); }
};

#endif
