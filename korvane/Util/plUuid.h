#ifndef KORVANE_PLUUID_H
#define KORVANE_PLUUID_H

#include <cstdint>

class hsStream;
class plString;

/// A 128-bit identifier as the game's servers and vault use it.
///
/// Byte layout (16 bytes): a u32, two u16 (all little-endian), then 8 bytes
/// in order. The default value is the null UUID (all zero).
class plUuid {
public:
    static const unsigned kSize = 16;

    plUuid() = default;
    plUuid(uint32_t data1, uint16_t data2, uint16_t data3, const uint8_t data4[8]);

    /// Reads the 16-byte layout from `bytes`.
    void read(const unsigned char* bytes);
    /// Writes the 16-byte layout into `bytes`.
    void write(unsigned char* bytes) const;
    void read(hsStream* stream);
    void write(hsStream* stream) const;

    bool isNull() const;
    /// Lower-case text 8-4-4-4-12, for example "00112233-4455-6677-8899-aabbccddeeff".
    plString toString() const;

    bool operator==(const plUuid& other) const;
    bool operator!=(const plUuid& other) const { return !(*this == other); }

    uint32_t fData1 = 0;
    uint16_t fData2 = 0;
    uint16_t fData3 = 0;
    uint8_t fData4[8] = {};
};

#endif
