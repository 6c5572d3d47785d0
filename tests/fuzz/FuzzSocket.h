#ifndef KV_TESTS_FUZZSOCKET_H
#define KV_TESTS_FUZZSOCKET_H

#include "pnSocket.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <vector>

/// A socket without a peer: what it receives are the bytes it was given
/// (then the peer's close), and what it sends is kept. It counts as
/// connected (its descriptor is the null device's), so the library's reading
/// loop treats it as a live connection. The fuzz target of server replies
/// reads through it; the seed generator encodes messages with the library's
/// own encoder through it.
class FuzzSocket : public pnSocket {
public:
    FuzzSocket(const unsigned char* data, size_t size)
        : pnSocket(::open("/dev/null", O_RDWR))
        , fData(data)
        , fSize(size)
    {
    }

    long recv(void* buffer, unsigned size) override
    {
        const size_t n = std::min<size_t>(size, fSize - fPos);
        if (n)
            std::memcpy(buffer, fData + fPos, n);
        fPos += n;
        return long(n);
    }
    long peek(void* buffer, unsigned size) override
    {
        const size_t n = std::min<size_t>(size, fSize - fPos);
        if (n)
            std::memcpy(buffer, fData + fPos, n);
        return long(n);
    }
    long send(const void* buffer, unsigned size) override
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
        fSent.insert(fSent.end(), bytes, bytes + size);
        return long(size);
    }

    bool atEnd() const { return fPos >= fSize; }
    const std::vector<unsigned char>& sent() const { return fSent; }

    /// A message as the library puts it on the wire (id and fields).
    static std::vector<unsigned char> Encode(const msgparm_t* fields, const pnNetMsg* msg)
    {
        FuzzSocket sock(nullptr, 0);
        sock.sendMsg(fields, msg);
        return sock.fSent;
    }

private:
    const unsigned char* fData;
    size_t fSize;
    size_t fPos = 0;
    std::vector<unsigned char> fSent;
};

#endif
