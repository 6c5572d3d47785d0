/*
 * Moves a position through a byte buffer up to a fixed end, which may lie before the buffer's own
 * end, so that a single record can be read on its own. The integer and float reads go through
 * unsigned_, and the byte and text reads through bytes. Both call need() before they touch the
 * buffer, and a failed read leaves the position where it was.
 */
#ifndef KV_TESTS_BYTEREADER_H
#define KV_TESTS_BYTEREADER_H

// A little-endian reader over a byte buffer, written for the format tests
// so that they decode files as docs/formats.md describes them without any
// of the library's own readers. Reading past the end throws
// std::runtime_error naming the offset.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

class ByteReader {
public:
    // An end beyond the buffer is cut to its size. start must not lie past the end, because left()
    // subtracts unsigned values.
    ByteReader(const std::vector<uint8_t>& bytes, size_t start = 0, size_t end = SIZE_MAX)
        : fBytes(bytes)
        , fPos(start)
        , fEnd(end < bytes.size() ? end : bytes.size())
    {
    }

    size_t pos() const { return fPos; }
    size_t end() const { return fEnd; }
    size_t left() const { return fEnd - fPos; }
    void seek(size_t pos)
    {
        if (pos > fEnd)
            throw std::runtime_error("seek past the end to offset " + std::to_string(pos));
        fPos = pos;
    }

    uint8_t u8() { return uint8_t(unsigned_(1)); }
    uint16_t u16() { return uint16_t(unsigned_(2)); }
    uint32_t u32() { return uint32_t(unsigned_(4)); }
    uint64_t u64() { return unsigned_(8); }
    int16_t i16() { return int16_t(u16()); }
    int32_t i32() { return int32_t(u32()); }
    float f32()
    {
        const uint32_t bits = u32();
        float value;
        memcpy(&value, &bits, 4);
        return value;
    }
    double f64()
    {
        const uint64_t bits = u64();
        double value;
        memcpy(&value, &bits, 8);
        return value;
    }
    std::vector<uint8_t> bytes(size_t count)
    {
        need(count);
        std::vector<uint8_t> out(fBytes.begin() + long(fPos), fBytes.begin() + long(fPos + count));
        fPos += count;
        return out;
    }
    std::string text(size_t count)
    {
        const std::vector<uint8_t> raw = bytes(count);
        return std::string(raw.begin(), raw.end());
    }
    /// A u16 byte count, then the bytes.
    std::string safeString() { return text(u16()); }

private:
    void need(size_t count) const
    {
        // Compares with what is left instead of adding to fPos, where a huge count could wrap
        // around.
        if (count > left())
            throw std::runtime_error("reading " + std::to_string(count) + " bytes at offset "
                + std::to_string(fPos) + " runs past the end at " + std::to_string(fEnd));
    }
    uint64_t unsigned_(size_t size)
    {
        need(size);
        uint64_t value = 0;
        // The first byte is the lowest: 34 12 gives 0x1234.
        for (size_t i = 0; i < size; ++i)
            value |= uint64_t(fBytes[fPos + i]) << (8 * i);
        fPos += size;
        return value;
    }

    // A reference, so the buffer must outlive the reader.
    const std::vector<uint8_t>& fBytes;
    size_t fPos;
    size_t fEnd;
};

#endif
