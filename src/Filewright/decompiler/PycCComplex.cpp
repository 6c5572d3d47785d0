/*
 * Reads and compares the real part, then the imaginary part; PycCFloat::equals also checks the
 * type letter.
 */
#include "PycCComplex.h"

bool PycCComplex::equals(PycHandle<PycObject> other) const
{
    auto number = other.cast<PycCComplex>();
    return number && PycCFloat::equals(other) && number->imagValue == imagValue;
}

bool PycCComplex::loadFrom(PycData& source, PycCodeFile&)
{
    return readDouble(source, value) && readDouble(source, imagValue);
}
