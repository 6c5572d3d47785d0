#ifndef KORVANENET_PNSHA0_H
#define KORVANENET_PNSHA0_H

#include "../pnExport.h"

#include <cstddef>
#include <cstdint>

/// The Secure Hash Algorithm of the first FIPS 180 edition ("SHA-0"), which
/// current OpenSSL releases no longer offer. It is SHA-1 without the one-bit
/// rotation in the message schedule. Writes the 20-byte digest to `digest`.
PN_EXPORT void pnSha0Digest(const void* data, size_t length, uint8_t digest[20]);

#endif
