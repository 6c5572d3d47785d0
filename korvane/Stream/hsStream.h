#ifndef KORVANE_HSSTREAM_H
#define KORVANE_HSSTREAM_H

#include "Util/PlasmaVer.h"
#include "Util/plString.h"

#include <cstddef>
#include <cstdint>

/// Base of every byte stream. Integers are little-endian. Each stream carries
/// the engine version of the data that passes through it.
///
/// Reading past the end throws hsEOFException; reading or writing a stream
/// that is not open throws hsFileException.
class hsStream {
public:
    explicit hsStream(PlasmaVer version = PlasmaVer::pvUnknown) : fVer(version) {}
    virtual ~hsStream() = default;
    hsStream(const hsStream&) = delete;
    hsStream& operator=(const hsStream&) = delete;

    PlasmaVer getVer() const { return fVer; }
    virtual void setVer(PlasmaVer version) { fVer = version; }

    /// Reads exactly `size` bytes or throws hsEOFException; returns `size`.
    virtual size_t read(size_t size, void* buffer) = 0;
    virtual size_t write(size_t size, const void* buffer) = 0;
    virtual uint32_t size() const = 0;
    virtual uint32_t pos() const = 0;
    virtual void seek(uint32_t position) = 0;
    virtual void skip(uint32_t count) { seek(pos() + count); }
    virtual bool eof() const { return pos() >= size(); }
    virtual void close() {}
    void rewind() { seek(0); }

    /// Bytes between the position and the end.
    uint32_t remaining() const
    {
        uint32_t p = pos(), s = size();
        return p < s ? s - p : 0;
    }
    /// Throws hsBadParamException unless `count` elements of at least
    /// `elementSize` bytes each can still be read. Readers call it before
    /// allocating for a count taken from the data.
    void checkCount(uint64_t count, uint64_t elementSize, const char* what) const;

    uint8_t readByte();
    bool readBool();
    uint16_t readShort();
    uint32_t readInt();
    uint64_t readLong();
    float readFloat();
    double readDouble();
    void writeByte(uint8_t value);
    void writeBool(bool value);
    void writeShort(uint16_t value);
    void writeInt(uint32_t value);
    void writeLong(uint64_t value);
    void writeFloat(float value);
    void writeDouble(double value);

    /// `length` raw bytes, no length or terminator.
    plString readStr(size_t length);
    void writeStr(const plString& text);
    /// Length-prefixed string: a u16 byte count then the bytes, exactly
    /// length + 2 bytes at every version. Longer than 0xFFFF bytes throws.
    plString readSafeStr();
    void writeSafeStr(const plString& text);
    /// Wide form: a u16 unit count then UTF-16LE units.
    plString readSafeWStr();
    void writeSafeWStr(const plString& text);

private:
    PlasmaVer fVer;
};

#endif
