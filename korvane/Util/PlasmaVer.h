#ifndef KORVANE_PLASMAVER_H
#define KORVANE_PLASMAVER_H

#include <cstdint>

/// The engine version of a page or stream: a 32-bit number, 0 while unset.
/// Converts freely to and from uint32_t, so versions compare as numbers.
class PlasmaVer {
public:
    enum : uint32_t {
        pvUnknown = 0,
        Prime = 0x2003F00B,   // Uru Prime and UU
        PotS = 0x2003F00C,    // Path of the Shell, Uru CC, Alcugs
        MOUL = 0x20046000,    // Uru Live, Magiquest Online
        EoA = 0x2100600A,     // Myst V, Crowthistle
        HexIsle = 0x30000000, // Hex Isle
        Universal = 0xFFFFFFFF,
    };

    constexpr PlasmaVer(uint32_t value = pvUnknown) : fValue(value) {}
    constexpr operator uint32_t() const { return fValue; }

    /// Prime, PotS and MOUL: page file names carry "_District".
    static constexpr bool IsDistrictFamily(uint32_t v) { return (v & 0xFF000000u) == 0x20000000u; }
    bool isDistrictFamily() const { return IsDistrictFamily(fValue); }
    bool isValid() const { return fValue != pvUnknown; }

    /// A short name of the known versions ("Prime", "PotS", ...), "Unknown" otherwise.
    static const char* GetName(uint32_t v);

private:
    uint32_t fValue;
};

#endif
