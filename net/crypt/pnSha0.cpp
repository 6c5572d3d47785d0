/*
 * Computes a SHA-0 digest in one call. Whole 64-byte blocks are compressed straight from the
 * input, and the remainder goes through a local buffer padded to one or two blocks. The five
 * chaining words carry over from block to block, so the blocks must be compressed in message
 * order.
 */
#include "pnSha0.h"

#include <openssl/crypto.h>

#include <cstring>

namespace {

inline uint32_t rol(uint32_t value, unsigned bits)
{
    // `bits` must be 1 to 31, since 0 would shift right by 32, which is undefined. The callers use
    // 5 and 30.
    return (value << bits) | (value >> (32 - bits));
}

void compress(uint32_t h[5], const uint8_t block[64])
{
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
        w[t] = (uint32_t(block[4 * t]) << 24) | (uint32_t(block[4 * t + 1]) << 16)
            | (uint32_t(block[4 * t + 2]) << 8) | uint32_t(block[4 * t + 3]);
    }
    // The only difference from SHA-1: no rotation of the expanded word.
    for (int t = 16; t < 80; ++t)
        w[t] = w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16];

    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        uint32_t temp = rol(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = rol(b, 30);
        b = a;
        a = temp;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    OPENSSL_cleanse(w, sizeof(w));
}

} // namespace

void pnSha0Digest(const void* data, size_t length, uint8_t digest[20])
{
    uint32_t h[5] = { 0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0 };
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t whole = length / 64;
    for (size_t i = 0; i < whole; ++i)
        compress(h, bytes + 64 * i);

    // Padding: a 1 bit, zeros, then the message length in bits (big-endian).
    uint8_t tail[128] = {};
    size_t rest = length % 64;
    // With nothing left over memcpy is skipped, so an empty message may come with a null pointer.
    if (rest)
        memcpy(tail, bytes + 64 * whole, rest);
    tail[rest] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 bytes after the remainder: 55 left-over bytes
    // just fit one block (55 + 9 = 64), while 56 need a second one.
    size_t tailLength = rest < 56 ? 64 : 128;
    uint64_t bits = uint64_t(length) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailLength - 1 - i] = uint8_t(bits >> (8 * i));
    compress(h, tail);
    if (tailLength == 128)
        compress(h, tail + 64);
    OPENSSL_cleanse(tail, sizeof(tail));

    for (int i = 0; i < 5; ++i) {
        digest[4 * i] = uint8_t(h[i] >> 24);
        digest[4 * i + 1] = uint8_t(h[i] >> 16);
        digest[4 * i + 2] = uint8_t(h[i] >> 8);
        digest[4 * i + 3] = uint8_t(h[i]);
    }
}
