#ifndef KORVANE_PLXTEACIPHER_H
#define KORVANE_PLXTEACIPHER_H

#include <cstddef>
#include <cstdint>

/// The XTEA block cipher (64-bit blocks, 128-bit key, 32 cycles) with
/// cipher-block chaining. A block's two halves are little-endian words.
///
/// The round keys are worked out once in the constructor, so a cipher object
/// is cheap to use for many blocks. The key material is wiped when the
/// object goes away.
class plXteaCipher {
public:
    static constexpr size_t BlockSize = 8;

    explicit plXteaCipher(const uint32_t key[4]);
    ~plXteaCipher();
    plXteaCipher(const plXteaCipher&) = delete;
    plXteaCipher& operator=(const plXteaCipher&) = delete;

    void encryptBlock(uint32_t& v0, uint32_t& v1) const;
    void decryptBlock(uint32_t& v0, uint32_t& v1) const;

    /// Chained encryption of `size` bytes (a multiple of 8); `in` may equal
    /// `out`. `chain` holds the previous cipher block (the IV at the start)
    /// and is updated, so consecutive calls continue one chain.
    void cbcEncrypt(const uint8_t* in, uint8_t* out, size_t size, uint8_t chain[8]) const;
    void cbcDecrypt(const uint8_t* in, uint8_t* out, size_t size, uint8_t chain[8]) const;

private:
    // fRoundKey[2i] is added in the first half of cycle i, fRoundKey[2i+1] in the second.
    uint32_t fRoundKey[64];
};

#endif
