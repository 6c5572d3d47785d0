/*
 * Holds bytes as a pointer and size into a reference-counted block, either its own or one shared
 * with others.
 */
#include "Objects/plRawBody.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

#include <cstring>

void plRawBody::set(std::vector<uint8_t> bytes)
{
    if (bytes.empty()) {
        fBlock.reset();
        fData = nullptr;
        fSize = 0;
        return;
    }
    std::shared_ptr<uint8_t[]> owned(new uint8_t[bytes.size()]);
    memcpy(owned.get(), bytes.data(), bytes.size());
    fBlock = owned;
    fData = owned.get();
    fSize = bytes.size();
}

void plRawBody::share(const Block& block, size_t blockSize, size_t offset, size_t size)
{
    // Subtracting after the offset test cannot wrap: with blockSize 100 and offset 90, a size of
    // 20 exceeds the 10 left and throws.
    if (!block || offset > blockSize || size > blockSize - offset)
        throw hsBadParamException(__FILE__, __LINE__, "Raw body outside its block");
    fBlock = block;
    fData = block.get() + offset;
    fSize = size;
}

void plRawBody::read(hsStream* S)
{
    uint32_t n = S->remaining();
    if (n == 0) {
        set({});
        return;
    }
    std::shared_ptr<uint8_t[]> owned(new uint8_t[n]);
    S->read(n, owned.get());
    // The members change only after the read returns, so one that throws leaves the old bytes in
    // place.
    fBlock = owned;
    fData = owned.get();
    fSize = n;
}

void plRawBody::write(hsStream* S) const
{
    if (size())
        S->write(size(), data());
}

bool plRawBody::operator==(const plRawBody& other) const
{
    return size() == other.size() && (size() == 0 || memcmp(data(), other.data(), size()) == 0);
}
