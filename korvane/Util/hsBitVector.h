#ifndef KORVANE_HSBITVECTOR_H
#define KORVANE_HSBITVECTOR_H

#include <cstddef>
#include <cstdint>
#include <vector>

class hsStream;

/// A growable set of flag bits, stored in 32-bit words. Bits beyond the
/// stored words read as false; setting a bit grows the vector as needed and
/// keeps every other bit.
class hsBitVector {
public:
    bool get(size_t bit) const;
    void set(size_t bit, bool value = true);
    void clear() { fWords.clear(); }
    /// Number of stored bits (a multiple of 32).
    size_t size() const { return fWords.size() * 32; }
    bool isEmpty() const;

    bool operator==(const hsBitVector& other) const;
    bool operator!=(const hsBitVector& other) const { return !(*this == other); }

    /// Stream form: a u32 word count, then the words.
    void read(hsStream* stream);
    void write(hsStream* stream) const;

    const std::vector<uint32_t>& words() const { return fWords; }

private:
    std::vector<uint32_t> fWords;
};

#endif
