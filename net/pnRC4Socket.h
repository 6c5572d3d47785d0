#ifndef KORVANENET_PNRC4SOCKET_H
#define KORVANENET_PNRC4SOCKET_H

#include "Util/hsMutex.h"
#include "crypt/pnRC4.h"
#include "pnSocket.h"

#include <atomic>

/// A socket that enciphers both directions with RC4 once a key is set.
///
/// Each direction keeps its own cipher state for the whole connection, so
/// every byte after `init` passes through exactly one cipher call in stream
/// order. A send lock and a receive lock keep each transfer whole when
/// several threads send while a reader thread receives. `recv` always reads
/// exactly the bytes asked for (also before a key is set), which is what the
/// message codec and the file protocol's frames need.
class PN_EXPORT pnRC4Socket : public pnSocket {
public:
    pnRC4Socket() = default;
    explicit pnRC4Socket(int handle)
        : pnSocket(handle)
    {
    }
    ~pnRC4Socket() override;

    /// Keys both directions with the same key; a null or empty key turns
    /// encryption off. The caller wipes its copy of the key.
    void init(unsigned keyLength, const unsigned char* key);
    bool isEncrypted() const { return fEncrypted.load(); }

    /// Sends every byte, enciphered when keyed; `size` or -1.
    long send(const void* buffer, unsigned size) override;
    /// Reads exactly `size` bytes (deciphered when keyed) and returns `size`;
    /// 0 when the peer closed first, a negative value on a failure.
    long recv(void* buffer, unsigned size) override;
    /// The plain peek; throws hsBadParamException "Cannot peek on an
    /// encrypted socket" once keyed.
    long peek(void* buffer, unsigned size) override;

private:
    pnRC4 fSendCipher;
    pnRC4 fRecvCipher;
    hsMutex fSendLock;
    hsMutex fRecvLock;
    std::atomic<bool> fEncrypted { false };
};

#endif
