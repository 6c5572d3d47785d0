#ifndef KORVANE_HSRAMSTREAM_H
#define KORVANE_HSRAMSTREAM_H

#include "Stream/hsStream.h"

#include <vector>

/// A stream over a growable buffer in memory. Writes at the position
/// overwrite or extend; reads past the end throw.
class hsRAMStream : public hsStream {
public:
    explicit hsRAMStream(PlasmaVer version = PlasmaVer::pvUnknown) : hsStream(version) {}

    size_t read(size_t size, void* buffer) override;
    size_t write(size_t size, const void* buffer) override;
    uint32_t size() const override { return static_cast<uint32_t>(fData.size()); }
    uint32_t pos() const override { return fPos; }
    void seek(uint32_t position) override;

    /// Makes room for `bytes` bytes in all without moving the contents again.
    void reserve(size_t bytes) { fData.reserve(bytes); }
    /// Replaces the contents with a copy of the bytes and rewinds.
    void copyFrom(const void* data, size_t size);
    /// Copies up to `size` bytes of the contents out.
    void copyTo(void* data, size_t size) const;
    const uint8_t* data() const { return fData.data(); }
    const std::vector<uint8_t>& buffer() const { return fData; }
    std::vector<uint8_t> takeBuffer();
    void clear();

private:
    std::vector<uint8_t> fData;
    uint32_t fPos = 0;
};

#endif
