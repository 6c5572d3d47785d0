#ifndef KORVANE_PLMD5HASH_H
#define KORVANE_PLMD5HASH_H

#include "Util/plString.h"

#include <cstdint>

class hsStream;

/// A 16-byte MD5 digest; all zero by default.
class plMD5Hash {
public:
    plMD5Hash();

    void read(hsStream* stream);
    void write(hsStream* stream) const;

    /// 32 lower-case hexadecimal digits.
    plString toHex() const;
    /// Parses 32 hexadecimal digits (either case); throws hsBadParamException otherwise.
    void fromHex(const char* hex);
    /// True when `hex` is exactly 32 hexadecimal digits.
    static bool IsHex(const char* hex);

    /// Sets the bytes from four words, each stored big-endian, so that
    /// toHex() shows the words' digits in order.
    void setFromWords(const uint32_t words[4]);
    void setBytes(const uint8_t bytes[16]);
    const uint8_t* bytes() const { return fHash; }

    bool operator==(const plMD5Hash& other) const;
    bool operator!=(const plMD5Hash& other) const { return !(*this == other); }

private:
    uint8_t fHash[16];
};

#endif
