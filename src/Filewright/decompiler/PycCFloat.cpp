/*
 * Loads a double from eight little-endian bytes and compares constants by type letter and value.
 */
#include "PycCFloat.h"

#include "PycData.h"

#include <cstring>

bool PycCFloat::equals(PycHandle<PycObject> other) const
{
    auto number = other.cast<PycCFloat>();
    return number && number->typeLetter == typeLetter && number->value == value;
}

bool PycCFloat::readDouble(PycData& source, double& value)
{
    uint64_t bits = uint64_t(source.readInt64());
    // Copying the bits keeps the exact stored pattern, where a cast would convert the integer's
    // value.
    std::memcpy(&value, &bits, sizeof value);
    return !source.overrun();
}

bool PycCFloat::loadFrom(PycData& source, PycCodeFile&)
{
    return readDouble(source, value);
}
