#ifndef KORVANE_PLMD5_H
#define KORVANE_PLMD5_H

#include "Util/plMD5Hash.h"

#include <cstddef>

class hsStream;

/// Standard MD5 (RFC 1321), through OpenSSL.
class plMD5 {
public:
    /// Digest of the whole stream, from its start; leaves the position at the end.
    static plMD5Hash hashStream(hsStream* stream);
    static plMD5Hash hashBytes(const void* data, size_t size);
};

#endif
