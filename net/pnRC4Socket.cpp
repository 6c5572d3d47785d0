/*
 * Layers a cipher over the plain socket's send and recv. Each direction has its own lock and
 * cipher state, and the lock is held across both the cipher call and the transfer, because the
 * peer must decipher bytes in exactly the order they were enciphered.
 */
#include "pnRC4Socket.h"

#include "Debug/hsExceptions.h"

#include <vector>

pnRC4Socket::~pnRC4Socket()
{
    close(false);
}

void pnRC4Socket::init(unsigned keyLength, const unsigned char* key)
{
    // Holding both locks lets a transfer in progress finish under the old setting before the
    // ciphers change.
    hsMutexLocker sendGuard(fSendLock);
    hsMutexLocker recvGuard(fRecvLock);
    if (!key || keyLength == 0) {
        fSendCipher.wipe();
        fRecvCipher.wipe();
        fEncrypted = false;
        return;
    }
    fSendCipher.setKey(key, keyLength);
    fRecvCipher.setKey(key, keyLength);
    fEncrypted = true;
}

long pnRC4Socket::send(const void* buffer, unsigned size)
{
    hsMutexLocker guard(fSendLock);
    if (!fEncrypted)
        return pnSocket::send(buffer, size);
    std::vector<unsigned char> cipherText(size);
    fSendCipher.crypt(buffer, cipherText.data(), size);
    return pnSocket::send(cipherText.data(), size);
}

long pnRC4Socket::recv(void* buffer, unsigned size)
{
    if (size == 0)
        return 0;
    hsMutexLocker guard(fRecvLock);
    unsigned char* data = static_cast<unsigned char*>(buffer);
    unsigned have = 0;
    // Deciphering waits for the full size, so a partial read that fails leaves the cipher state
    // unmoved.
    while (have < size) {
        long got = pnSocket::recv(data + have, size - have);
        if (got <= 0)
            return got; // the plain recv has already dropped the connection
        have += unsigned(got);
    }
    if (fEncrypted)
        fRecvCipher.crypt(data, data, size);
    return long(size);
}

long pnRC4Socket::peek(void* buffer, unsigned size)
{
    if (fEncrypted)
        throw hsBadParamException(__FILE__, __LINE__, "Cannot peek on an encrypted socket");
    return pnSocket::peek(buffer, size);
}
