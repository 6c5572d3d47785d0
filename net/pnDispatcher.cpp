/*
 * Reads a message as a little-endian 16-bit id and the fields its descriptor lays out; an unknown
 * id drops the connection, because without a descriptor the message's end cannot be found.
 */
#include "pnDispatcher.h"

#include "Debug/plDebug.h"
#include "pnSocket.h"

pnDispatcher::~pnDispatcher() = default;

bool pnDispatcher::dispatch(pnSocket*)
{
    return false;
}

msgparm_t* pnDispatcher::ReadMessage(pnSocket* sock, MessageLookup lookup, const pnNetMsg*& msg)
{
    msg = nullptr;
    unsigned char idBytes[2];
    if (!sock || !sock->recvAll(idBytes, 2))
        return nullptr;
    unsigned id = unsigned(idBytes[0] | (idBytes[1] << 8));
    msg = lookup(id);
    if (!msg) {
        plDebug::Error("Got invalid message ID (%u)", id);
        sock->drop(kNetErrBadServerData);
        return nullptr;
    }
    return sock->recvMsg(msg);
}
