/*
 * Copies blob bytes in from callers and moves them to and from streams behind a byte count.
 */
#include "Vault/plVaultBlob.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

void plVaultBlob::setData(size_t size, const uint8_t* data)
{
    // Null is accepted with size 0, which empties the blob.
    if (size != 0 && data == nullptr)
        throw hsBadParamException(__FILE__, __LINE__, "Blob data is null");
    fData.assign(data, data + size);
}

void plVaultBlob::read(hsStream* S)
{
    uint32_t size = S->readInt();
    S->checkCount(size, 1, "blob byte");
    // Filling a local buffer first leaves the old bytes in place if the read throws.
    std::vector<uint8_t> data(size);
    if (size)
        S->read(size, data.data());
    fData.swap(data);
}

void plVaultBlob::write(hsStream* S) const
{
    if (fData.size() > 0xFFFFFFFFu)
        throw hsBadParamException(__FILE__, __LINE__, "Blob is too large to store");
    S->writeInt(uint32_t(fData.size()));
    if (!fData.empty())
        S->write(fData.size(), fData.data());
}
