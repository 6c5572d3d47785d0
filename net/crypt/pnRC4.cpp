/*
 * RC4 in two steps: setKey shuffles a 256-entry table with the key, and crypt walks the table and
 * XORs one of its bytes into each data byte. Each crypt call continues the keystream where the
 * last one stopped, so data must be processed in the order in which it was enciphered.
 */
#include "pnRC4.h"

#include <openssl/crypto.h>

void pnRC4::setKey(const unsigned char* key, size_t length)
{
    static const unsigned char zero = 0;
    if (!key || length == 0) {
        key = &zero;
        length = 1;
    }
    for (unsigned i = 0; i < 256; ++i)
        fState[i] = uint8_t(i);
    uint8_t j = 0;
    for (unsigned i = 0; i < 256; ++i) {
        j = uint8_t(j + fState[i] + key[i % length]);
        uint8_t t = fState[i];
        fState[i] = fState[j];
        fState[j] = t;
    }
    fI = 0;
    fJ = 0;
}

void pnRC4::crypt(const void* in, void* out, size_t length)
{
    const uint8_t* src = static_cast<const uint8_t*>(in);
    uint8_t* dst = static_cast<uint8_t*>(out);
    uint8_t i = fI, j = fJ;
    for (size_t n = 0; n < length; ++n) {
        i = uint8_t(i + 1);
        uint8_t si = fState[i];
        j = uint8_t(j + si);
        uint8_t sj = fState[j];
        // Swapping before the XOR matters: the output index may point at either entry just
        // exchanged.
        fState[i] = sj;
        fState[j] = si;
        dst[n] = src[n] ^ fState[uint8_t(si + sj)];
    }
    fI = i;
    fJ = j;
}

void pnRC4::wipe()
{
    OPENSSL_cleanse(fState, sizeof(fState));
    fI = 0;
    fJ = 0;
}
