/*
 * Loads string constants and compares them by bytes. Interned strings go into a table in
 * PycCodeFile, from which later 'R' references copy their text.
 */
#include "PycString.h"

#include "PycCodeFile.h"
#include "PycData.h"

#include <cstdio>
#include <cstring>

bool PycString::equals(PycHandle<PycObject> other) const
{
    auto string = other.cast<PycString>();
    // The letter counts too: 's' and 'u' strings with the same bytes differ here, though sameText
    // calls them the same.
    return string && string->typeLetter == typeLetter && string->data == data;
}

bool PycString::equalsText(const char* text) const
{
    // A null text counts as the empty string.
    if (!text)
        return data.empty();
    return std::strcmp(data.c_str(), text) == 0;
}

bool PycString::sameText(const PycHandle<PycString>& other) const
{
    return other && other->data == data;
}

bool PycString::loadFrom(PycData& source, PycCodeFile& file)
{
    if (typeLetter == 'R') {
        int32_t index = source.readInt32();
        if (source.overrun())
            return false;
        if (index < 0 || size_t(index) >= file.internedStrings.size()) {
            std::fprintf(stderr, "readObject: interned string %d does not exist (%d read)\n", index,
                int(file.internedStrings.size()));
            return false;
        }
        data = file.internedStrings[size_t(index)]->data;
        return true;
    }

    int32_t length = source.readInt32();
    if (source.overrun())
        return false;
    if (length < 0 || length > source.remaining()) {
        std::fprintf(stderr, "readObject: string length %d does not fit the data left\n", length);
        return false;
    }
    data.assign(size_t(length), '\0');
    if (length > 0 && source.readBytes(length, &data[0]) != length)
        return false;
    // The order of this table is the numbering that 'R' indexes use, so every 't' is added, even
    // an empty or repeated one.
    if (typeLetter == 't')
        file.internedStrings.push_back(PycHandle<PycString>(this));
    return true;
}
