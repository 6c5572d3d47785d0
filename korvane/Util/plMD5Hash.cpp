/*
 * Stores a digest as 16 raw bytes and converts it to and from hexadecimal text, big-endian words
 * and streams. Text is validated in full before a byte is changed, so a failed parse leaves the
 * old digest in place.
 */
#include "Util/plMD5Hash.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

#include <cstring>

plMD5Hash::plMD5Hash()
{
    memset(fHash, 0, sizeof(fHash));
}

void plMD5Hash::read(hsStream* stream)
{
    stream->read(16, fHash);
}

void plMD5Hash::write(hsStream* stream) const
{
    stream->write(16, fHash);
}

plString plMD5Hash::toHex() const
{
    static const char digits[] = "0123456789abcdef";
    char text[33];
    for (int i = 0; i < 16; ++i) {
        // The high half comes first, so byte 0xA7 becomes "a7".
        text[i * 2] = digits[fHash[i] >> 4];
        text[i * 2 + 1] = digits[fHash[i] & 0xF];
    }
    text[32] = '\0';
    return plString(text);
}

// Returns the digit's value, or -1 for other characters, which IsHex relies on to reject them.
static int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool plMD5Hash::IsHex(const char* hex)
{
    // The length test comes first, so the loop can read 32 characters without passing the end.
    if (!hex || strlen(hex) != 32)
        return false;
    for (int i = 0; i < 32; ++i)
        if (hexValue(hex[i]) < 0)
            return false;
    return true;
}

void plMD5Hash::fromHex(const char* hex)
{
    if (!IsHex(hex))
        throw hsBadParamException(__FILE__, __LINE__, "MD5 digest must be 32 hexadecimal digits");
    for (int i = 0; i < 16; ++i)
        fHash[i] = uint8_t((hexValue(hex[i * 2]) << 4) | hexValue(hex[i * 2 + 1]));
}

void plMD5Hash::setFromWords(const uint32_t words[4])
{
    for (int i = 0; i < 4; ++i) {
        // Word 0x01234567 is stored as 01 23 45 67, whatever the host byte order.
        fHash[i * 4] = uint8_t(words[i] >> 24);
        fHash[i * 4 + 1] = uint8_t(words[i] >> 16);
        fHash[i * 4 + 2] = uint8_t(words[i] >> 8);
        fHash[i * 4 + 3] = uint8_t(words[i]);
    }
}

void plMD5Hash::setBytes(const uint8_t bytes[16])
{
    memcpy(fHash, bytes, 16);
}

bool plMD5Hash::operator==(const plMD5Hash& other) const
{
    return memcmp(fHash, other.fHash, 16) == 0;
}
