/*
 * Stores the number's text unparsed, behind a one-byte length that limits it to 255 characters;
 * equality therefore compares spelling, so "1.0" and "1.00" differ.
 */
#include "PycFloat.h"

#include "PycData.h"

bool PycFloat::equals(PycHandle<PycObject> other) const
{
    auto number = other.cast<PycFloat>();
    return number && number->typeLetter == typeLetter && number->text == text;
}

bool PycFloat::readText(PycData& source, std::string& text)
{
    int length = source.readByte();
    // Only the end of the data gives a negative length.
    if (length < 0)
        return false;
    text.assign(size_t(length), '\0');
    if (length > 0 && source.readBytes(length, &text[0]) != length)
        return false;
    return true;
}

bool PycFloat::loadFrom(PycData& source, PycCodeFile&)
{
    return readText(source, text);
}
