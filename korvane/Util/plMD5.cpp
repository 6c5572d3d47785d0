/*
 * Computes MD5 digests by feeding bytes to an OpenSSL context that lives for one calculation. Both
 * entry points create the context, update it and finish it once.
 */
#include "Util/plMD5.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace {
struct DigestContext {
    EVP_MD_CTX* ctx;
    DigestContext() : ctx(EVP_MD_CTX_new())
    {
        if (!ctx || EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) != 1)
            throw hsException(__FILE__, __LINE__, "MD5 is not available");
    }
    ~DigestContext() { EVP_MD_CTX_free(ctx); }
    void update(const void* data, size_t size) { EVP_DigestUpdate(ctx, data, size); }
    plMD5Hash finish()
    {
        // The buffer has OpenSSL's maximum digest size; MD5 fills 16 bytes, which is what setBytes
        // copies.
        uint8_t digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(ctx, digest, &length);
        plMD5Hash hash;
        hash.setBytes(digest);
        return hash;
    }
};
} // namespace

plMD5Hash plMD5::hashStream(hsStream* stream)
{
    DigestContext digest;
    stream->rewind();
    std::vector<uint8_t> chunk(1 << 16);
    // Reading in pieces of at most 64 KiB bounds the memory used for a large stream. An empty
    // stream skips the loop and yields the digest of no bytes.
    for (uint32_t left = stream->remaining(); left > 0; left = stream->remaining()) {
        size_t n = std::min<size_t>(left, chunk.size());
        stream->read(n, chunk.data());
        digest.update(chunk.data(), n);
    }
    return digest.finish();
}

plMD5Hash plMD5::hashBytes(const void* data, size_t size)
{
    DigestContext digest;
    digest.update(data, size);
    return digest.finish();
}
