/*
 * Holds a floating-point colour, opaque black by default, that can be compared and streamed.
 */
#ifndef KORVANE_HSCOLORRGBA_H
#define KORVANE_HSCOLORRGBA_H

class hsStream;

/// A colour of four floats; components may exceed 1.
struct hsColorRGBA {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    hsColorRGBA() = default;
    hsColorRGBA(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    // The comparison is exact, without tolerance, and a NaN component makes a colour unequal even
    // to itself.
    bool operator==(const hsColorRGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const hsColorRGBA& o) const { return !(*this == o); }

    void read(hsStream* stream);
    void write(hsStream* stream) const;
};

#endif
