#ifndef KORVANE_PLRAWBODY_H
#define KORVANE_PLRAWBODY_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class hsStream;

/// The bytes of an object kept raw. They either live in a block shared with
/// the other objects read from the same page (the page reader loads a
/// page's object data once and lets each raw object point into it) or in a
/// buffer of their own once they are set.
class plRawBody {
public:
    /// A block of bytes shared by raw bodies, with its size.
    using Block = std::shared_ptr<const uint8_t[]>;

    plRawBody() = default;

    const uint8_t* data() const { return fData; }
    size_t size() const { return fSize; }
    bool empty() const { return size() == 0; }
    /// A copy of the bytes.
    std::vector<uint8_t> copy() const { return std::vector<uint8_t>(data(), data() + size()); }

    void set(std::vector<uint8_t> bytes);
    /// Points into a shared block of `blockSize` bytes; the bytes stay valid
    /// while the block does.
    void share(const Block& block, size_t blockSize, size_t offset, size_t size);

    /// Takes every byte from the stream's position to its end.
    void read(hsStream* S);
    void write(hsStream* S) const;

    bool operator==(const plRawBody& other) const;

private:
    // Owned bytes are a block of their own, so one layout serves both.
    Block fBlock;
    const uint8_t* fData = nullptr;
    size_t fSize = 0;
};

#endif
