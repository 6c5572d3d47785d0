/*
 * Runs whole blocks through XTEA or AES-128 in CBC mode behind one interface. The constructor
 * prepares one backend and leaves the other pointer null; restart then sets the chaining value,
 * and process carries it along from call to call. For XTEA that value lives in fChain, for AES
 * inside the OpenSSL context.
 */
#include "Stream/plCbcCipher.h"

#include "Debug/hsExceptions.h"
#include "Stream/plXteaCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

plCbcCipher::plCbcCipher(Algorithm algorithm, Direction direction, const uint8_t key[16])
    : fAlgorithm(algorithm)
    , fDirection(direction)
    , fBlockSize(algorithm == kXtea ? plXteaCipher::BlockSize : 16)
{
    if (algorithm == kXtea) {
        uint32_t words[4];
        for (int i = 0; i < 4; ++i)
            words[i] = (uint32_t(key[4 * i]) << 24) | (uint32_t(key[4 * i + 1]) << 16)
                | (uint32_t(key[4 * i + 2]) << 8) | uint32_t(key[4 * i + 3]);
        fXtea.reset(new plXteaCipher(words));
        OPENSSL_cleanse(words, sizeof(words));
        return;
    }
    fAes = EVP_CIPHER_CTX_new();
    uint8_t zero[16] = {};
    // With padding on, OpenSSL would hold back the last block when decrypting, and process would
    // see fewer bytes than it passed in. A destructor does not run when its constructor throws, so
    // the context is freed here; freeing null does nothing.
    if (!fAes
        || EVP_CipherInit_ex(
               fAes, EVP_aes_128_cbc(), nullptr, key, zero, direction == kEncrypt ? 1 : 0)
            != 1
        || EVP_CIPHER_CTX_set_padding(fAes, 0) != 1) {
        EVP_CIPHER_CTX_free(fAes);
        throw hsException(__FILE__, __LINE__, "AES-128-CBC is not available");
    }
}

plCbcCipher::~plCbcCipher()
{
    EVP_CIPHER_CTX_free(fAes);
    OPENSSL_cleanse(fChain, sizeof(fChain));
}

void plCbcCipher::restart(const uint8_t* chain)
{
    if (fAlgorithm == kXtea) {
        memcpy(fChain, chain, fBlockSize);
        return;
    }
    // Keeps the key schedule; only the chaining value is replaced.
    if (EVP_CipherInit_ex(fAes, nullptr, nullptr, nullptr, chain, -1) != 1)
        throw hsException(__FILE__, __LINE__, "Cannot restart the AES chain");
}

void plCbcCipher::process(const uint8_t* in, uint8_t* out, size_t size)
{
    if (size % fBlockSize != 0)
        throw hsBadParamException(
            __FILE__, __LINE__, "Cipher input is not a whole number of blocks");
    if (fAlgorithm == kXtea) {
        if (fDirection == kEncrypt)
            fXtea->cbcEncrypt(in, out, size, fChain);
        else
            fXtea->cbcDecrypt(in, out, size, fChain);
        return;
    }
    // EVP takes int lengths; feed it in pieces well below that bound.
    constexpr size_t kPiece = size_t(1) << 30;
    // A piece is at most 2^30 bytes, a multiple of 16, so no block is split between calls and the
    // produced count must equal n.
    while (size > 0) {
        size_t n = std::min(size, kPiece);
        int produced = 0;
        if (EVP_CipherUpdate(fAes, out, &produced, in, static_cast<int>(n)) != 1
            || size_t(produced) != n)
            throw hsException(__FILE__, __LINE__, "AES cipher failure");
        in += n;
        out += n;
        size -= n;
    }
}
