/*
 * Does the arithmetic, comparison and streaming of 4x4 transforms. The products address elements
 * by row and column through at(), while the other methods walk the 16 floats in storage order.
 */
#include "Math/hsMatrix44.h"

#include "Stream/hsStream.h"

void hsMatrix44::Reset()
{
    // The diagonal lies at indices 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        data[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

bool hsMatrix44::isIdentity() const
{
    for (int i = 0; i < 16; ++i)
        if (data[i] != ((i % 5 == 0) ? 1.0f : 0.0f))
            return false;
    return true;
}

// Row 3 is not used and nothing is divided by w, so the result is right only for an affine matrix.
hsVector3 hsMatrix44::multPoint(const hsVector3& p) const
{
    return hsVector3(at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                     at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                     at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3));
}

hsVector3 hsMatrix44::multVector(const hsVector3& v) const
{
    return hsVector3(at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
                     at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
                     at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z);
}

// Points are column vectors, so a * b applies b first and then a.
hsMatrix44 hsMatrix44::operator*(const hsMatrix44& right) const
{
    hsMatrix44 result;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * right.at(k, col);
            result.at(row, col) = sum;
        }
    return result;
}

bool hsMatrix44::operator==(const hsMatrix44& o) const
{
    for (int i = 0; i < 16; ++i)
        if (data[i] != o.data[i])
            return false;
    return true;
}

void hsMatrix44::read(hsStream* stream)
{
    for (float& f : data)
        f = stream->readFloat();
}

void hsMatrix44::write(hsStream* stream) const
{
    for (float f : data)
        stream->writeFloat(f);
}
