#ifndef KV_TESTS_SERVERLINK_H
#define KV_TESTS_SERVERLINK_H

// A polled client on one end of a socket pair and the kit's scripted server
// on the other, all on the test's thread: the server's replies are written
// before the client's `run` reads them.

#include "NetTestKit.h"

#include "pnClient.h"
#include "pnNetError.h"

#include <gtest/gtest.h>

namespace kit {

inline plUuid testUuid(uint8_t seed)
{
    const uint8_t tail[8] = { seed, 1, 2, 3, 4, 5, 6, 7 };
    return plUuid(0xA0A1A2A3u + seed, 0xA4A5, 0xA6A7, tail);
}

template <class Client> struct ServerLink {
    /// `generator` 0: the file server (no key exchange).
    ServerLink(Client& c, unsigned generator)
        : keys(generator ? generator : 2)
        , client(c)
        , encrypted(generator != 0)
    {
        pair.server = -1; // owned by `server`
    }

    /// Connects the client and completes the server's side of the handshake.
    ENetError connect()
    {
        if (encrypted)
            server.write(seedReply());
        ENetError result = client.connect(pair.takeClient());
        if (result == kNetSuccess) {
            EXPECT_TRUE(readConnectHeader(server, header));
            if (encrypted) {
                EXPECT_TRUE(acceptKeyExchange(server, keys));
            }
        }
        return result;
    }

    SocketPair pair;
    ServerEnd server { pair.server };
    TestKeys keys;
    Client& client;
    bool encrypted;
    ConnectHeader header;
};

} // namespace kit

#endif
