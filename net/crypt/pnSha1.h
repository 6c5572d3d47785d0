#ifndef KORVANENET_PNSHA1_H
#define KORVANENET_PNSHA1_H

#include "../pnExport.h"
#include "Util/plString.h"

#include <cstdint>

/// A 20-byte digest (SHA-0 or SHA-1), kept as five 32-bit words in digest
/// order: the first digest byte is the lowest byte of the first word.
struct PN_EXPORT pnSha1Hash {
    uint32_t fHash[5] = {};

    /// SHA-0 (first FIPS 180 edition) of the bytes.
    static pnSha1Hash Sha0(const void* data, unsigned length);
    /// SHA-1 of the bytes.
    static pnSha1Hash Sha1(const void* data, unsigned length);

    /// The 20 digest bytes in order as 40 lower-case hexadecimal digits.
    plString toString() const;
    /// The reverse of toString; anything but exactly 40 hexadecimal digits
    /// throws hsBadParamException "Invalid SHA1 string".
    void fromString(const plString& text);
    /// Reverses the byte order inside each of the five words.
    void swapBytes();

    /// Copies the 20 digest bytes out in digest order.
    void copyTo(unsigned char bytes[20]) const;
    /// Takes 20 digest bytes in digest order.
    static pnSha1Hash FromBytes(const unsigned char bytes[20]);

    bool operator==(const pnSha1Hash& other) const;
    bool operator!=(const pnSha1Hash& other) const { return !(*this == other); }
};

/// The password digest that account creation and password changes carry:
/// SHA-0 over the UTF-16 password followed by the lower-cased UTF-16 account
/// name, with the last unit of each part replaced by 0.
PN_EXPORT pnSha1Hash NCHashPassword(const plString& account, const plString& password);

/// The challenge form of the login digest: SHA-0 over `second` and `first`
/// (u32 little-endian, in that order) followed by NCHashPassword's 20 bytes.
PN_EXPORT pnSha1Hash NCHashLoginInfo(
    const plString& account, const plString& password, unsigned first, unsigned second);

/// The login digest an account login request carries. Account names with
/// "@" that are not "@gametap" or "@magiquest" names use NCHashLoginInfo;
/// all others the SHA-1 of the password's bytes with each word byte-swapped.
PN_EXPORT pnSha1Hash NCLoginDigest(
    const plString& account, const plString& password, unsigned first, unsigned second);

#endif
