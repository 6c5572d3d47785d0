#ifndef KORVANENET_PNRC4_H
#define KORVANENET_PNRC4_H

#include "../pnExport.h"

#include <cstddef>
#include <cstdint>

/// The RC4 stream cipher: one key schedule and its running state.
///
/// Our own code rather than OpenSSL's: OpenSSL 3 offers RC4 only through its
/// legacy provider (a separate module that must be installed and loaded,
/// which changes the process's provider set) or through deprecated calls.
/// The state is wiped when rekeyed or destroyed.
class PN_EXPORT pnRC4 {
public:
    pnRC4() = default;
    pnRC4(const unsigned char* key, size_t length) { setKey(key, length); }
    ~pnRC4() { wipe(); }
    pnRC4(const pnRC4&) = delete;
    pnRC4& operator=(const pnRC4&) = delete;

    /// Keys the schedule (the standard key setup); an empty key is taken as a
    /// single zero byte.
    void setKey(const unsigned char* key, size_t length);
    /// Enciphers (or deciphers: the same operation) `length` bytes from `in`
    /// to `out`; `in` and `out` may be the same buffer. The state runs on.
    void crypt(const void* in, void* out, size_t length);
    /// Overwrites the state with zeros.
    void wipe();

private:
    uint8_t fState[256] = {};
    uint8_t fI = 0;
    uint8_t fJ = 0;
};

#endif
