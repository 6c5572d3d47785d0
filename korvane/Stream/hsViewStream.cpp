/*
 * Serves reads from a borrowed block of memory by moving a 32-bit position through it. Reads,
 * seeks and skips are checked before the position moves, so it stays between zero and the size,
 * and a refused call changes nothing.
 */
#include "Stream/hsViewStream.h"

#include "Debug/hsExceptions.h"

#include <cstring>

hsViewStream::hsViewStream(const void* data, size_t size, PlasmaVer version)
    : hsStream(version)
    , fData(static_cast<const uint8_t*>(data))
{
    if (size > 0xFFFFFFFFull)
        throw hsBadParamException(__FILE__, __LINE__, "View too large for a stream");
    fSize = static_cast<uint32_t>(size);
}

size_t hsViewStream::read(size_t size, void* buffer)
{
    // Comparing with what is left avoids overflow: with 10 bytes at position 8, a request for 3
    // exceeds the 2 left, while fPos + size could wrap for a huge size.
    if (size > fSize - fPos)
        throw hsEOFException(__FILE__, __LINE__,
            plString::Format("Read past end of data (offset %u, %zu bytes wanted, %u left)", fPos,
                size, fSize - fPos)
                .str());
    if (size)
        memcpy(buffer, fData + fPos, size);
    fPos += static_cast<uint32_t>(size);
    return size;
}

size_t hsViewStream::write(size_t, const void*)
{
    throw hsFileException(__FILE__, __LINE__, "Cannot write to a read-only stream");
}

void hsViewStream::seek(uint32_t position)
{
    if (position > fSize)
        throw hsEOFException(__FILE__, __LINE__, "Seek past end of data");
    fPos = position;
}

void hsViewStream::skip(uint32_t count)
{
    if (count > fSize - fPos)
        throw hsEOFException(__FILE__, __LINE__, "Skip past end of data");
    fPos += count;
}
