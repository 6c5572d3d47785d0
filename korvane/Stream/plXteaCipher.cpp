/*
 * Runs a 64-bit block cipher over pairs of 32-bit words and chains it across byte buffers. The
 * constructor expands the key into fRoundKey, which the block methods only read: encryption walks
 * it upwards, decryption downwards. The buffer methods load little-endian words, combine them with
 * the chain value and write the last cipher block back to the chain, so a long message can be
 * passed in several calls if they are made in order.
 */
#include "Stream/plXteaCipher.h"

namespace {
constexpr uint32_t kDelta = 0x9E3779B9;
constexpr int kCycles = 32;

inline uint32_t loadLE(const uint8_t* p)
{
    // Assembling the word from bytes gives the same value on any host byte order and needs no
    // alignment of p.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void storeLE(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline uint32_t mix(uint32_t v)
{
    return ((v << 4) ^ (v >> 5)) + v;
}
} // namespace

plXteaCipher::plXteaCipher(const uint32_t key[4])
{
    uint32_t sum = 0;
    for (int i = 0; i < kCycles; ++i) {
        // In the first cycle sum is 0, so entry 0 is key[0]. Adding kDelta gives 0x9E3779B9, whose
        // bits 11 and 12 are both set, so entry 1 is that sum plus key[3].
        fRoundKey[2 * i] = sum + key[sum & 3];
        sum += kDelta;
        fRoundKey[2 * i + 1] = sum + key[(sum >> 11) & 3];
    }
}

plXteaCipher::~plXteaCipher()
{
    // Writing through a volatile pointer keeps the compiler from dropping these stores as dead,
    // since the object is never read again.
    volatile uint32_t* wipe = fRoundKey;
    for (size_t i = 0; i < sizeof(fRoundKey) / sizeof(fRoundKey[0]); ++i)
        wipe[i] = 0;
}

void plXteaCipher::encryptBlock(uint32_t& v0, uint32_t& v1) const
{
    uint32_t a = v0, b = v1;
    for (int i = 0; i < kCycles; ++i) {
        a += mix(b) ^ fRoundKey[2 * i];
        b += mix(a) ^ fRoundKey[2 * i + 1];
    }
    v0 = a;
    v1 = b;
}

void plXteaCipher::decryptBlock(uint32_t& v0, uint32_t& v1) const
{
    uint32_t a = v0, b = v1;
    // Undoes encryptBlock step by step: last cycle first, and b before a, because b was changed
    // last and mix(a) needs the a of that moment.
    for (int i = kCycles - 1; i >= 0; --i) {
        b -= mix(a) ^ fRoundKey[2 * i + 1];
        a -= mix(b) ^ fRoundKey[2 * i];
    }
    v0 = a;
    v1 = b;
}

void plXteaCipher::cbcEncrypt(const uint8_t* in, uint8_t* out, size_t size, uint8_t chain[8]) const
{
    // Chaining makes encryption strictly serial: each block needs the one before.
    uint32_t c0 = loadLE(chain), c1 = loadLE(chain + 4);
    // A tail shorter than 8 bytes is neither read nor written.
    for (size_t off = 0; off + BlockSize <= size; off += BlockSize) {
        c0 ^= loadLE(in + off);
        c1 ^= loadLE(in + off + 4);
        encryptBlock(c0, c1);
        storeLE(out + off, c0);
        storeLE(out + off + 4, c1);
    }
    storeLE(chain, c0);
    storeLE(chain + 4, c1);
}

void plXteaCipher::cbcDecrypt(const uint8_t* in, uint8_t* out, size_t size, uint8_t chain[8]) const
{
    // Decryption of chained blocks is independent per block, so four blocks
    // go through the rounds side by side; the processor overlaps them.
    constexpr size_t kLanes = 4;
    uint32_t p0 = loadLE(chain), p1 = loadLE(chain + 4);
    size_t off = 0;
    for (; off + kLanes * BlockSize <= size; off += kLanes * BlockSize) {
        uint32_t c0[kLanes], c1[kLanes], a[kLanes], b[kLanes];
        for (size_t l = 0; l < kLanes; ++l) {
            // The cipher words are kept besides the working copies, because with in equal to out
            // the stores below overwrite them while the next block still needs them.
            c0[l] = a[l] = loadLE(in + off + l * BlockSize);
            c1[l] = b[l] = loadLE(in + off + l * BlockSize + 4);
        }
        for (int i = kCycles - 1; i >= 0; --i) {
            const uint32_t k1 = fRoundKey[2 * i + 1], k0 = fRoundKey[2 * i];
            for (size_t l = 0; l < kLanes; ++l)
                b[l] -= mix(a[l]) ^ k1;
            for (size_t l = 0; l < kLanes; ++l)
                a[l] -= mix(b[l]) ^ k0;
        }
        for (size_t l = 0; l < kLanes; ++l) {
            storeLE(out + off + l * BlockSize, a[l] ^ p0);
            storeLE(out + off + l * BlockSize + 4, b[l] ^ p1);
            p0 = c0[l];
            p1 = c1[l];
        }
    }
    // Finishes the zero to three blocks left over: 40 bytes make one group of 32 and one block
    // here.
    for (; off + BlockSize <= size; off += BlockSize) {
        uint32_t c0 = loadLE(in + off), c1 = loadLE(in + off + 4);
        uint32_t a = c0, b = c1;
        decryptBlock(a, b);
        storeLE(out + off, a ^ p0);
        storeLE(out + off + 4, b ^ p1);
        p0 = c0;
        p1 = c1;
    }
    storeLE(chain, p0);
    storeLE(chain + 4, p1);
}
