/*
 * Copies values into and out of a message's slots, freeing what the slot held before where the
 * value is a string or counted data; setData copies its bytes and passes the copy on to adoptData.
 */
#include "pnOwnedMessage.h"

#include <cstring>

plString pnOwnedMessage::string(unsigned index) const
{
    const pl_wchar_t* text = fFields[index].fString;
    return text ? plString::FromUtf16(text) : plString();
}

void pnOwnedMessage::setString(unsigned index, const plString& text)
{
    delete[] fFields[index].fString;
    fFields[index].fString = plwcsdup(text.wstr().c_str());
}

void pnOwnedMessage::setUuid(unsigned index, const plUuid& uuid)
{
    uuid.write(static_cast<unsigned char*>(fFields[index].fData));
}

void pnOwnedMessage::setBytes(unsigned index, const void* bytes, unsigned size)
{
    memcpy(fFields[index].fData, bytes, size);
}

void pnOwnedMessage::setData(unsigned countIndex, uint32_t count, const void* bytes, unsigned size)
{
    unsigned char* copy = new unsigned char[size ? size : 1];
    if (size)
        memcpy(copy, bytes, size);
    adoptData(countIndex, count, copy);
}

// The count is in elements, not bytes, and the data slot must directly follow the count slot.
void pnOwnedMessage::adoptData(unsigned countIndex, uint32_t count, unsigned char* bytes)
{
    fFields[countIndex].fUint = count;
    delete[] static_cast<unsigned char*>(fFields[countIndex + 1].fData);
    fFields[countIndex + 1].fData = bytes;
}
