/*
 * Converts 20-byte digests between bytes, words and hexadecimal text, and builds the password
 * digests used for accounts. The words hold the digest bytes in little-endian order, so toString
 * and fromString swap each word to keep the text in digest order. NCLoginDigest chooses by account
 * name between a SHA-1 of the password alone and NCHashLoginInfo, which hashes the result of
 * NCHashPassword once more together with two numbers from the caller.
 */
#include "pnSha1.h"

#include "Debug/hsExceptions.h"
#include "pnSha0.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

inline uint32_t byteSwap(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

// Wipes a string's characters before it is released.
template <typename String> void cleanse(String& text)
{
    if (!text.empty())
        OPENSSL_cleanse(&text[0], text.size() * sizeof(text[0]));
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

pnSha1Hash pnSha1Hash::FromBytes(const unsigned char bytes[20])
{
    pnSha1Hash hash;
    for (int i = 0; i < 5; ++i) {
        hash.fHash[i] = uint32_t(bytes[4 * i]) | (uint32_t(bytes[4 * i + 1]) << 8)
            | (uint32_t(bytes[4 * i + 2]) << 16) | (uint32_t(bytes[4 * i + 3]) << 24);
    }
    return hash;
}

void pnSha1Hash::copyTo(unsigned char bytes[20]) const
{
    for (int i = 0; i < 5; ++i) {
        bytes[4 * i] = uint8_t(fHash[i]);
        bytes[4 * i + 1] = uint8_t(fHash[i] >> 8);
        bytes[4 * i + 2] = uint8_t(fHash[i] >> 16);
        bytes[4 * i + 3] = uint8_t(fHash[i] >> 24);
    }
}

pnSha1Hash pnSha1Hash::Sha0(const void* data, unsigned length)
{
    uint8_t digest[20];
    pnSha0Digest(data, length, digest);
    return FromBytes(digest);
}

pnSha1Hash pnSha1Hash::Sha1(const void* data, unsigned length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Gives EVP_Digest a valid address when `data` is null; with length 0 no byte of it is read.
    static const unsigned char empty = 0;
    if (!EVP_Digest(data ? data : &empty, length, digest, &size, EVP_sha1(), nullptr) || size != 20)
        throw hsException(__FILE__, __LINE__, "SHA-1 digest failed");
    return FromBytes(digest);
}

plString pnSha1Hash::toString() const
{
    // Digest bytes 01 02 03 04 are held as 0x04030201; the swap gives 0x01020304, which prints as
    // 01020304.
    return plString::Format("%08x%08x%08x%08x%08x", byteSwap(fHash[0]), byteSwap(fHash[1]),
        byteSwap(fHash[2]), byteSwap(fHash[3]), byteSwap(fHash[4]));
}

void pnSha1Hash::fromString(const plString& text)
{
    if (text.charCount() != 40 || text.len() != 40)
        throw hsBadParamException(__FILE__, __LINE__, "Invalid SHA1 string");
    // All 40 characters are checked before the first word is written, so a throw leaves the hash
    // as it was.
    for (size_t i = 0; i < 40; ++i) {
        if (!isHexDigit(text[i]))
            throw hsBadParamException(__FILE__, __LINE__, "Invalid SHA1 string");
    }
    for (int i = 0; i < 5; ++i)
        fHash[i] = byteSwap(uint32_t(text.mid(8 * i, 8).toUint(16)));
}

void pnSha1Hash::swapBytes()
{
    for (uint32_t& word : fHash)
        word = byteSwap(word);
}

bool pnSha1Hash::operator==(const pnSha1Hash& other) const
{
    for (int i = 0; i < 5; ++i) {
        if (fHash[i] != other.fHash[i])
            return false;
    }
    return true;
}

pnSha1Hash NCHashPassword(const plString& account, const plString& password)
{
    std::u16string pass = password.wstr();
    std::u16string name = account.toLower().wstr();
    std::vector<uint8_t> buffer;
    // Reserving the full size keeps the vector from reallocating, which would leave copies of the
    // password behind in freed memory.
    buffer.reserve(2 * (pass.size() + name.size()));
    // The password "abc" adds the bytes 61 00 62 00 00 00: its last character is replaced, not
    // followed by a terminator. A part of one unit adds just 00 00, and an empty part adds
    // nothing.
    auto append = [&buffer](const std::u16string& units) {
        for (size_t i = 0; i < units.size(); ++i) {
            // The last unit of each part is sent as 0.
            char16_t unit = (i + 1 == units.size()) ? 0 : units[i];
            buffer.push_back(uint8_t(unit));
            buffer.push_back(uint8_t(unit >> 8));
        }
    };
    append(pass);
    append(name);
    pnSha1Hash result = pnSha1Hash::Sha0(buffer.data(), unsigned(buffer.size()));
    if (!buffer.empty())
        OPENSSL_cleanse(buffer.data(), buffer.size());
    cleanse(pass);
    return result;
}

pnSha1Hash NCHashLoginInfo(
    const plString& account, const plString& password, unsigned first, unsigned second)
{
    pnSha1Hash passHash = NCHashPassword(account, password);
    uint8_t buffer[28];
    for (int i = 0; i < 4; ++i) {
        buffer[i] = uint8_t(second >> (8 * i));
        buffer[4 + i] = uint8_t(first >> (8 * i));
    }
    passHash.copyTo(buffer + 8);
    pnSha1Hash result = pnSha1Hash::Sha0(buffer, sizeof(buffer));
    OPENSSL_cleanse(buffer, sizeof(buffer));
    OPENSSL_cleanse(passHash.fHash, sizeof(passHash.fHash));
    return result;
}

pnSha1Hash NCLoginDigest(
    const plString& account, const plString& password, unsigned first, unsigned second)
{
    if (account.contains("@") && !account.contains("@gametap") && !account.contains("@magiquest"))
        return NCHashLoginInfo(account, password, first, second);
    // On this path the account name, `first` and `second` have no influence on the digest.
    pnSha1Hash result = pnSha1Hash::Sha1(password.c_str(), unsigned(password.len()));
    // After the swap copyTo writes every group of four digest bytes reversed: 01 02 03 04 goes out
    // as 04 03 02 01.
    result.swapBytes();
    return result;
}
