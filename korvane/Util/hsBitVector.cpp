/*
 * Keeps flags in 32-bit words, where bit 37 is bit 5 of word 1. Words past the end count as zero
 * throughout, so the stored length affects size and the stream form but not equality or emptiness.
 */
#include "Util/hsBitVector.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

bool hsBitVector::get(size_t bit) const
{
    size_t word = bit / 32;
    return word < fWords.size() && (fWords[word] >> (bit % 32)) & 1;
}

void hsBitVector::set(size_t bit, bool value)
{
    size_t word = bit / 32;
    if (word >= fWords.size()) {
        // Clearing a bit that isn't stored changes nothing, so the vector doesn't grow for it.
        if (!value)
            return;
        fWords.resize(word + 1, 0);
    }
    if (value)
        fWords[word] |= (1u << (bit % 32));
    else
        fWords[word] &= ~(1u << (bit % 32));
}

bool hsBitVector::isEmpty() const
{
    for (uint32_t w : fWords)
        if (w)
            return false;
    return true;
}

bool hsBitVector::operator==(const hsBitVector& other) const
{
    // Comparing up to the longer length makes {1} equal to {1, 0}.
    size_t n = std::max(fWords.size(), other.fWords.size());
    for (size_t i = 0; i < n; ++i) {
        uint32_t a = i < fWords.size() ? fWords[i] : 0;
        uint32_t b = i < other.fWords.size() ? other.fWords[i] : 0;
        if (a != b)
            return false;
    }
    return true;
}

void hsBitVector::read(hsStream* stream)
{
    uint32_t count = stream->readInt();
    // The count comes from the stream, so it is checked before it sizes the vector.
    stream->checkCount(count, 4, "bit vector");
    fWords.resize(count);
    for (uint32_t& w : fWords)
        w = stream->readInt();
}

void hsBitVector::write(hsStream* stream) const
{
    stream->writeInt(static_cast<uint32_t>(fWords.size()));
    for (uint32_t w : fWords)
        stream->writeInt(w);
}
