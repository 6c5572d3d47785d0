#ifndef KORVANE_PLCBCCIPHER_H
#define KORVANE_PLCBCCIPHER_H

#include <cstddef>
#include <cstdint>
#include <memory>

class plXteaCipher;
struct evp_cipher_ctx_st;

/// One direction of a chained (CBC) block cipher over whole blocks: AES-128
/// through OpenSSL, or Korvane's XTEA. No padding is added or removed here;
/// the caller hands over whole blocks and deals with the last one itself.
///
/// The chain continues from one `process` call to the next, so data can go
/// through in pieces; `restart` begins a new chain at any block (decryption
/// of block n needs only cipher block n-1, which is what allows seeking).
class plCbcCipher {
public:
    enum Algorithm { kXtea, kAes128 };
    enum Direction { kEncrypt, kDecrypt };

    /// `key` is 16 bytes. XTEA takes them as four big-endian words, the way
    /// a key is written as 32 hexadecimal digits.
    plCbcCipher(Algorithm algorithm, Direction direction, const uint8_t key[16]);
    ~plCbcCipher();
    plCbcCipher(const plCbcCipher&) = delete;
    plCbcCipher& operator=(const plCbcCipher&) = delete;

    size_t blockSize() const { return fBlockSize; }

    /// Starts a new chain whose previous cipher block is `chain` (blockSize bytes).
    void restart(const uint8_t* chain);
    /// Encrypts or decrypts `size` bytes, a multiple of the block size; `in` may equal `out`.
    void process(const uint8_t* in, uint8_t* out, size_t size);

private:
    Algorithm fAlgorithm;
    Direction fDirection;
    size_t fBlockSize;
    std::unique_ptr<plXteaCipher> fXtea;
    evp_cipher_ctx_st* fAes = nullptr;
    uint8_t fChain[16] = {};
};

#endif
