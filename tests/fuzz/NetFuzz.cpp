// KorvaneNet replies: the bytes a server sends, fed through a socket to the
// client's own reader, which decodes each message and hands its counted
// data to the vault node, node reference, manifest, age list, score and
// engine message readers.
//
// Input: one byte choosing the reader, then the received bytes (messages
// of a u16 id and the fields its descriptor gives, or the file server's
// frames). 0 auth, 1 game, 2 gatekeeper, 3 file server replies; 4 to 6 the
// client-to-server tables of auth, game and gatekeeper through the
// descriptor codec alone.

#include "FuzzSocket.h"

#include "Debug/hsExceptions.h"
#include "ResManager/plResManager.h"
#include "pnAuthClient.h"
#include "pnAuthMessages.h"
#include "pnDispatcher.h"
#include "pnFileClient.h"
#include "pnGameClient.h"
#include "pnGameMessages.h"
#include "pnGateKeeperClient.h"
#include "pnGateKeeperMessages.h"
#include "pnNetMsg.h"
#include "pnSocketInterface.h"

#include <memory>

namespace {

// Each client lends its own reply reader; nothing is connected, so what a
// reader sends back (acknowledgements) is refused and logged.
class AuthReader : public pnAuthClient {
public:
    explicit AuthReader(plResManager* mgr)
        : pnAuthClient(mgr, true, false)
    {
    }
    pnDispatcher* reader() { return createDispatcher(); }
};

class GameReader : public pnGameClient {
public:
    explicit GameReader(plResManager* mgr)
        : pnGameClient(mgr, true, false)
    {
    }
    pnDispatcher* reader() { return createDispatcher(); }
};

class GateKeeperReader : public pnGateKeeperClient {
public:
    GateKeeperReader()
        : pnGateKeeperClient(false)
    {
    }
    pnDispatcher* reader() { return createDispatcher(); }
};

class FileReader : public pnFileClient {
public:
    FileReader()
        : pnFileClient(false)
    {
    }
    pnDispatcher* reader() { return createDispatcher(); }
};

// The descriptor codec alone, on one of the tables.
class TableReader : public pnDispatcher {
public:
    explicit TableReader(MessageLookup lookup)
        : fLookup(lookup)
    {
    }
    bool dispatch(pnSocket* sock) override
    {
        const pnNetMsg* msg = nullptr;
        msgparm_t* fields = ReadMessage(sock, fLookup, msg);
        if (!fields)
            return false;
        NCFreeMessage(fields, msg);
        return true;
    }

private:
    MessageLookup fLookup;
};

// Reads messages as a client's reader thread does, until the reader ends
// the connection or the bytes run out (each message takes at least one).
void readAll(pnDispatcher* reader, FuzzSocket& sock)
{
    std::unique_ptr<pnDispatcher> owned(reader);
    while (!sock.atEnd() && pnSocketInterface::DispatchOnce(reader, &sock)) { }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FuzzSocket sock(data + 1, size - 1);
    plResManager mgr;
    switch (data[0]) {
    case 0: {
        AuthReader client(&mgr);
        readAll(client.reader(), sock);
        break;
    }
    case 1: {
        GameReader client(&mgr);
        readAll(client.reader(), sock);
        break;
    }
    case 2: {
        GateKeeperReader client;
        readAll(client.reader(), sock);
        break;
    }
    case 3: {
        FileReader client;
        readAll(client.reader(), sock);
        break;
    }
    case 4:
        readAll(new TableReader(GET_Cli2Auth), sock);
        break;
    case 5:
        readAll(new TableReader(GET_Cli2Game), sock);
        break;
    case 6:
        readAll(new TableReader(GET_Cli2GateKeeper), sock);
        break;
    }
    return 0;
}
