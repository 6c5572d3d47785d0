/*
 * Keeps a stream's bytes in one vector, with a single 32-bit position that reads and writes both
 * advance. The position never passes the end of the vector, which lets write tell appending from
 * overwriting by one comparison. Replacing, taking or clearing the contents sets it back to zero.
 */
#include "Stream/hsRAMStream.h"

#include "Debug/hsExceptions.h"

#include <cstring>

size_t hsRAMStream::read(size_t size, void* buffer)
{
    // Checked before anything is copied, so a read that throws leaves the position where it was.
    if (size > remaining())
        throw hsEOFException(__FILE__, __LINE__,
                             plString::Format("Read past end of stream (offset %u, %zu bytes wanted)",
                                              fPos, size)
                                 .str());
    if (size)
        memcpy(buffer, fData.data() + fPos, size);
    fPos += static_cast<uint32_t>(size);
    return size;
}

size_t hsRAMStream::write(size_t size, const void* buffer)
{
    if (uint64_t(fPos) + size > 0xFFFFFFFFull)
        throw hsBadParamException(__FILE__, __LINE__, "Memory stream too large");
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    if (fPos == fData.size()) {
        // Appending, the usual case: no zero-filling first.
        fData.insert(fData.end(), bytes, bytes + size);
    } else {
        // With 10 bytes held and the position at 8, writing 5 grows the vector to 13: two bytes
        // are overwritten, three added.
        if (fPos + size > fData.size())
            fData.resize(fPos + size);
        if (size)
            memcpy(fData.data() + fPos, bytes, size);
    }
    fPos += static_cast<uint32_t>(size);
    return size;
}

void hsRAMStream::seek(uint32_t position)
{
    // A position equal to the size is allowed; the next write then appends.
    if (position > fData.size())
        throw hsEOFException(__FILE__, __LINE__, "Seek past end of stream");
    fPos = position;
}

void hsRAMStream::copyFrom(const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    fData.assign(bytes, bytes + size);
    fPos = 0;
}

void hsRAMStream::copyTo(void* data, size_t size) const
{
    // Copies from the first byte, whatever the position.
    size_t n = std::min(size, fData.size());
    if (n)
        memcpy(data, fData.data(), n);
}

std::vector<uint8_t> hsRAMStream::takeBuffer()
{
    std::vector<uint8_t> out;
    out.swap(fData);
    fPos = 0;
    return out;
}

void hsRAMStream::clear()
{
    fData.clear();
    fPos = 0;
}
