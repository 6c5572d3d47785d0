#ifndef KORVANE_HSVIEWSTREAM_H
#define KORVANE_HSVIEWSTREAM_H

#include "Stream/hsStream.h"

/// A read-only stream over bytes owned by someone else. The page reader
/// parses records and index blocks through it without copying them; the
/// bytes must outlive the stream. Reads past the end throw hsEOFException
/// and writes throw hsFileException.
class hsViewStream : public hsStream {
public:
    hsViewStream(const void* data, size_t size, PlasmaVer version = PlasmaVer::pvUnknown);

    size_t read(size_t size, void* buffer) override;
    size_t write(size_t size, const void* buffer) override;
    uint32_t size() const override { return fSize; }
    uint32_t pos() const override { return fPos; }
    void seek(uint32_t position) override;
    void skip(uint32_t count) override;

    /// The bytes at the position (nothing is consumed).
    const uint8_t* current() const { return fData + fPos; }

private:
    const uint8_t* fData;
    uint32_t fSize;
    uint32_t fPos = 0;
};

#endif
