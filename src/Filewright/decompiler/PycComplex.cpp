/*
 * Reads two length-prefixed texts, real then imaginary; equality needs the same letter and
 * identical spelling of both.
 */
#include "PycComplex.h"

bool PycComplex::equals(PycHandle<PycObject> other) const
{
    auto number = other.cast<PycComplex>();
    return number && PycFloat::equals(other) && number->imagText == imagText;
}

bool PycComplex::loadFrom(PycData& source, PycCodeFile&)
{
    return readText(source, text) && readText(source, imagText);
}
