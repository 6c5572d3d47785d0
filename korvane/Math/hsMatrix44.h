#ifndef KORVANE_HSMATRIX44_H
#define KORVANE_HSMATRIX44_H

#include "Math/hsVector3.h"

class hsStream;

/// A 4x4 transform of 16 floats in storage order: four columns of four,
/// the X, Y and Z axes in floats 0-3, 4-7, 8-11 and the translation in
/// floats 12-14 (float 15 is 1 for an affine transform). The stream form is
/// the 16 floats in storage order.
struct hsMatrix44 {
    float data[16];

    hsMatrix44() { Reset(); }

    /// Sets the identity.
    void Reset();
    bool isIdentity() const;

    float& operator[](int index) { return data[index]; }
    float operator[](int index) const { return data[index]; }
    /// Element of row `row` and column `col`.
    float& at(int row, int col) { return data[col * 4 + row]; }
    float at(int row, int col) const { return data[col * 4 + row]; }

    /// Transforms a point, translation included.
    hsVector3 multPoint(const hsVector3& p) const;
    /// Transforms a direction, without translation.
    hsVector3 multVector(const hsVector3& v) const;
    hsMatrix44 operator*(const hsMatrix44& right) const;

    bool operator==(const hsMatrix44& o) const;
    bool operator!=(const hsMatrix44& o) const { return !(*this == o); }

    void read(hsStream* stream);
    void write(hsStream* stream) const;
};

#endif
