#ifndef KORVANENET_PNDISPATCHER_H
#define KORVANENET_PNDISPATCHER_H

#include "pnExport.h"
#include "pnNetMsg.h"

class pnSocket;

/// Reads one message from a client's connection and hands it to the client.
/// Each client has its own; the socket drivers call `dispatch` whenever data
/// is waiting.
class PN_EXPORT pnDispatcher {
public:
    pnDispatcher() = default;
    virtual ~pnDispatcher();
    pnDispatcher(const pnDispatcher&) = delete;
    pnDispatcher& operator=(const pnDispatcher&) = delete;

    /// Reads and handles one message; false ends the connection. The base
    /// handles nothing and returns false.
    virtual bool dispatch(pnSocket* sock);

protected:
    typedef const pnNetMsg* (*MessageLookup)(unsigned id);

    /// Reads a u16 message id, looks it up with `lookup` and reads the
    /// message. Null when the id cannot be read, has no descriptor (logged
    /// as "Got invalid message ID (%u)") or the message is bad; the
    /// connection should then end. The caller frees the result with
    /// NCFreeMessage and `msg`.
    static msgparm_t* ReadMessage(pnSocket* sock, MessageLookup lookup, const pnNetMsg*& msg);
};

#endif
