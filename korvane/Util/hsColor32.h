/*
 * Packs four 8-bit channels into one integer and unpacks them by shifting, so comparing two
 * colours is a single integer comparison.
 */
#ifndef KORVANE_HSCOLOR32_H
#define KORVANE_HSCOLOR32_H

#include <cstdint>

/// A packed 32-bit colour: blue in the low byte, then green, red, alpha.
struct hsColor32 {
    // The default is opaque black.
    uint32_t color = 0xFF000000;

    hsColor32() = default;
    explicit hsColor32(uint32_t packed) : color(packed) {}
    // Red 0x12, green 0x34 and blue 0x56 with the default alpha give 0xFF123456.
    hsColor32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : color(uint32_t(blue) | (uint32_t(green) << 8) | (uint32_t(red) << 16) | (uint32_t(alpha) << 24)) {}

    uint8_t b() const { return uint8_t(color); }
    uint8_t g() const { return uint8_t(color >> 8); }
    uint8_t r() const { return uint8_t(color >> 16); }
    uint8_t a() const { return uint8_t(color >> 24); }

    bool operator==(const hsColor32& o) const { return color == o.color; }
    bool operator!=(const hsColor32& o) const { return color != o.color; }
};

#endif
