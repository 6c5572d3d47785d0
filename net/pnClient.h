#ifndef KORVANENET_PNCLIENT_H
#define KORVANENET_PNCLIENT_H

#include "Util/plUuid.h"
#include "pnExport.h"
#include "pnNetError.h"
#include "pnNetMsg.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class pnDispatcher;
class pnRC4Socket;
class pnSocketInterface;

/// Base of the server clients.
///
/// An application configures a client (client information, and for the
/// encrypted servers the server keys), calls `connect`, sends requests and
/// receives replies through the client's callbacks: on a reader thread of
/// the client's own (threaded clients) or inside `run` (polled clients).
///
/// A connection opens with the connect header; the auth, game and
/// gatekeeper servers then run a Diffie-Hellman exchange whose result keys
/// RC4 for both directions. The library holds no server keys: `setKeys` must
/// be called before connecting to those servers.
///
/// `disconnect` may be called from inside one of the client's own callbacks:
/// the connection ends at once and the connection objects are released on
/// the next `run`, `connect`, `disconnect` or destruction outside the
/// callbacks. A client must not be destroyed from inside its own callback.
/// A subclass that overrides callbacks of a threaded client calls
/// `disconnect` in its destructor, so that no callback runs on a half-
/// destroyed object. Clients cannot be copied.
class PN_EXPORT pnClient {
public:
    virtual ~pnClient();
    pnClient(const pnClient&) = delete;
    pnClient& operator=(const pnClient&) = delete;

    /// Adopts an already connected descriptor and runs the handshake. On a
    /// failure the descriptor is closed. Returns 0 or an ENetError.
    virtual ENetError connect(int handle);
    /// Connects to `host` and runs the handshake: 0, 5 ("Connect Failed")
    /// for a failure of our own, or the server's refusal code.
    virtual ENetError connect(const char* host, short port);
    /// Ends the connection and releases the socket, driver and dispatcher.
    virtual void disconnect();
    /// True while the connection is up.
    virtual bool isConnected() const;

    /// Polled clients: dispatches every reply already waiting. Does nothing
    /// while not connected.
    void run();

    /// Limit for each wait for the server inside a message or the
    /// handshake (default 30 seconds; 0 waits without limit). Takes effect
    /// at the next connect.
    void setTimeout(unsigned milliseconds) { fTimeoutMs = milliseconds; }

    /// Connection types of the connect header.
    enum ConnectionType : uint8_t {
        kConnTypeCliToAuth = 10,
        kConnTypeCliToGame = 11,
        kConnTypeCliToFile = 16,
        kConnTypeCliToGateKeeper = 22,
    };

    /// The connect header: type, header size 31, the three values, the
    /// UUID, then the data size (counting its own 4 bytes) and the data.
    static std::vector<unsigned char> BuildConnectHeader(uint8_t connType, uint32_t first,
        uint32_t second, uint32_t third, const plUuid& uuid, const void* data, unsigned dataSize);

protected:
    /// `connType` selects the server's header, generator, encryption and
    /// the names in log lines.
    pnClient(uint8_t connType, bool threaded);

    /// A new transaction id, shared by every client of the process; the first
    /// is 1.
    static uint32_t nextTransId();

    /// The three header values and the client UUID (call before connect).
    void setClientInfo(unsigned first, unsigned second, unsigned third, const plUuid& uuid);
    /// The server's key material, 64 bytes each of X and N, little-endian
    /// when `littleEndian` is set, otherwise big-endian.
    void setKeys(const unsigned char* keyX, const unsigned char* keyN, bool littleEndian);
    /// Replaces the generator (defaults: auth 41, game 73, gatekeeper 4).
    void setKeyG(int g) { fKeyG = g; }
    /// Replaces the data that ends the connect header.
    void setHeaderData(const void* data, unsigned size);

    /// Makes the dispatcher of a new connection; the client owns it.
    virtual pnDispatcher* createDispatcher() = 0;

    /// Sends one message; false (logged) when not connected or when it could
    /// not be sent.
    bool sendMessage(const msgparm_t* fields, const pnNetMsg* msg);
    /// Sends bytes as they are (the file server's frames).
    bool sendRaw(const void* data, unsigned size);

    /// The driver of the connection, null while not connected.
    pnSocketInterface* fIface = nullptr;

private:
    struct Names;
    const Names& names() const;
    bool isEncrypted() const;
    /// Ends any previous connection; false when called from a callback.
    bool prepareConnect();
    ENetError performConnect(std::unique_ptr<pnRC4Socket> sock);
    ENetError negotiate(pnRC4Socket* sock);
    void release();

    const uint8_t fConnType;
    const bool fThreaded;
    unsigned fInfo[3] = {};
    plUuid fUuid;
    std::vector<unsigned char> fHeaderData;
    unsigned char fKeyX[64] = {};
    unsigned char fKeyN[64] = {};
    bool fKeysLittleEndian = false;
    bool fKeysSet = false;
    int fKeyG = 0;
    unsigned fTimeoutMs;

    /// The socket, null while not connected.
    std::shared_ptr<pnRC4Socket> socket() const;

    // Guards the socket, dispatcher and driver pointers, never a transfer: a sender holds its
    // own reference to the socket while it sends, so a sender waiting on a
    // full connection never holds up the owner (whose polling may be what
    // empties the connection), and the socket outlives the release of the
    // connection until that send returns.
    mutable std::mutex fLock;
    std::shared_ptr<pnRC4Socket> fSock;
    pnDispatcher* fDispatcher = nullptr;
    std::atomic<bool> fReleasePending { false };
};

#endif
