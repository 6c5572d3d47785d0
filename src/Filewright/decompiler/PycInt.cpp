/*
 * Loads four bytes as a signed value; equality also needs matching type letters, not just equal
 * numbers.
 */
#include "PycInt.h"

#include "PycData.h"

bool PycInt::equals(PycHandle<PycObject> other) const
{
    auto number = other.cast<PycInt>();
    return number && number->typeLetter == typeLetter && number->value == value;
}

bool PycInt::loadFrom(PycData& source, PycCodeFile&)
{
    value = source.readInt32();
    return !source.overrun();
}
