#ifndef KORVANE_PLVAULTBLOB_H
#define KORVANE_PLVAULTBLOB_H

#include <cstddef>
#include <cstdint>
#include <vector>

class hsStream;

/// The bytes of one blob field of a vault node. A value type; "empty" means
/// no bytes at all. `setData` copies, so callers may free their buffer.
class plVaultBlob {
public:
    plVaultBlob() = default;

    void setData(size_t size, const uint8_t* data);
    size_t getSize() const { return fData.size(); }
    /// The first byte, or null for an empty blob.
    const uint8_t* getData() const { return fData.empty() ? nullptr : fData.data(); }
    const std::vector<uint8_t>& bytes() const { return fData; }
    bool empty() const { return fData.empty(); }

    bool operator==(const plVaultBlob& other) const { return fData == other.fData; }
    bool operator!=(const plVaultBlob& other) const { return fData != other.fData; }

    /// A u32 byte count, then the bytes; the count is checked against the
    /// data left before anything is allocated.
    void read(hsStream* S);
    void write(hsStream* S) const;

private:
    std::vector<uint8_t> fData;
};

#endif
