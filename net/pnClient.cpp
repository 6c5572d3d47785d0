/*
 * Opens, keys and tears down a connection to a server, and passes outgoing messages to it. Both
 * connect forms end in performConnect, which sends the connect header, has negotiate key the
 * socket for the encrypted kinds, and only then stores socket, dispatcher and driver under fLock
 * and runs the driver. Senders take their own reference from socket(), so release can drop the
 * connection while a send is under way. A disconnect inside a callback only hangs up and sets
 * fReleasePending, and the objects are deleted later. Keys, client information and header data are
 * read during connect, so they must be set before it.
 */
#include "pnClient.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "crypt/pnBigInteger.h"
#include "pnDispatcher.h"
#include "pnPolledSocket.h"
#include "pnRC4Socket.h"
#include "pnSocket.h"
#include "pnThreadedSocket.h"

#include <openssl/crypto.h>

#include <cstring>

// The names each kind of server goes by in log lines.
struct pnClient::Names {
    uint8_t connType;
    const char* title; // "Error establishing Auth connection"
    const char* lower; // "Error connecting to auth server"
    // Generator in use until setKeyG replaces it; the file server's 0 is never used, because its
    // connection skips the exchange.
    int defaultG;
    // Number of zero bytes that stand in the header's data block until setHeaderData replaces
    // them.
    unsigned headerDataSize;
};

namespace {

const pnClient::ConnectionType kFile = pnClient::kConnTypeCliToFile;

std::atomic<uint32_t> sTransId { 0 };

// Appends the low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
void putLE32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

const pnClient::Names& pnClient::names() const
{
    static const Names kNames[] = {
        { kConnTypeCliToAuth, "Auth", "auth", 41, 16 },
        { kConnTypeCliToGame, "Game", "game", 73, 32 },
        { kConnTypeCliToGateKeeper, "GateKeeper", "gatekeeper", 4, 16 },
        { kConnTypeCliToFile, "File", "file", 0, 8 },
    };
    static const Names kOther = { 0, "Server", "server", 0, 16 };
    for (const Names& entry : kNames) {
        if (entry.connType == fConnType)
            return entry;
    }
    return kOther;
}

pnClient::pnClient(uint8_t connType, bool threaded)
    : fConnType(connType)
    , fThreaded(threaded)
    , fTimeoutMs(pnSocket::kDefaultTimeoutMs)
{
    fKeyG = names().defaultG;
    fHeaderData.assign(names().headerDataSize, 0);
}

pnClient::~pnClient()
{
    // Releases directly, because a release deferred through fReleasePending would have no later
    // call to carry it out.
    release();
}

uint32_t pnClient::nextTransId()
{
    // The atomic increment gives clients on different threads distinct ids until the 32-bit
    // counter wraps.
    return ++sTransId;
}

bool pnClient::isEncrypted() const
{
    // A type outside the table also counts as encrypted and so cannot connect without keys.
    return fConnType != kFile;
}

void pnClient::setClientInfo(unsigned first, unsigned second, unsigned third, const plUuid& uuid)
{
    fInfo[0] = first;
    fInfo[1] = second;
    fInfo[2] = third;
    fUuid = uuid;
}

void pnClient::setKeys(const unsigned char* keyX, const unsigned char* keyN, bool littleEndian)
{
    // Only null can be detected here; the caller must supply 64 readable bytes behind each
    // pointer.
    if (!keyX || !keyN)
        throw hsBadParamException(__FILE__, __LINE__, "Server keys must be 64 bytes each");
    memcpy(fKeyX, keyX, sizeof(fKeyX));
    memcpy(fKeyN, keyN, sizeof(fKeyN));
    fKeysLittleEndian = littleEndian;
    fKeysSet = true;
}

void pnClient::setHeaderData(const void* data, unsigned size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // A null pointer gives an empty block whatever the size says.
    fHeaderData.assign(bytes, bytes + (bytes ? size : 0));
}

// The fixed part takes 1 + 2 + 3 * 4 + 16 = 31 bytes and the length field 4 more, hence the 35.
// With 16 data bytes the length field reads 20 and the whole header is 51 bytes long.
std::vector<unsigned char> pnClient::BuildConnectHeader(uint8_t connType, uint32_t first,
    uint32_t second, uint32_t third, const plUuid& uuid, const void* data, unsigned dataSize)
{
    std::vector<unsigned char> header;
    header.reserve(35 + dataSize);
    header.push_back(connType);
    header.push_back(31); // the size of the part before the data block
    header.push_back(0);
    putLE32(header, first);
    putLE32(header, second);
    putLE32(header, third);
    unsigned char uuidBytes[plUuid::kSize];
    uuid.write(uuidBytes);
    header.insert(header.end(), uuidBytes, uuidBytes + sizeof(uuidBytes));
    putLE32(header, dataSize + 4);
    if (data && dataSize)
        header.insert(header.end(), static_cast<const unsigned char*>(data),
            static_cast<const unsigned char*>(data) + dataSize);
    return header;
}

bool pnClient::prepareConnect()
{
    // Releasing from a callback would delete the dispatcher and driver that are still running
    // further up the stack, so the connect is refused instead.
    if (pnSocketInterface::IsDispatching(fDispatcher)) {
        plDebug::Error(
            "Cannot connect from inside a callback of the same %s client", names().lower);
        return false;
    }
    release();
    return true;
}

ENetError pnClient::connect(int handle)
{
    if (!prepareConnect())
        return kNetErrConnectFailed;
    std::unique_ptr<pnRC4Socket> sock(new pnRC4Socket(handle));
    sock->setTimeout(fTimeoutMs);
    return performConnect(std::move(sock));
}

ENetError pnClient::connect(const char* host, short port)
{
    if (!prepareConnect())
        return kNetErrConnectFailed;
    // performConnect repeats this test for adopted descriptors; making it here as well avoids
    // contacting the host only to give up.
    if (isEncrypted() && !fKeysSet) {
        plDebug::Error("Error establishing %s connection: no server keys set", names().title);
        return kNetErrConnectFailed;
    }
    std::unique_ptr<pnRC4Socket> sock(new pnRC4Socket());
    sock->setTimeout(fTimeoutMs);
    if (!sock->connect(host, static_cast<unsigned short>(port))) {
        plDebug::Error("Error connecting to %s server\n", names().lower);
        return kNetErrConnectFailed;
    }
    return performConnect(std::move(sock));
}

// Owns the socket until it moves into fSock, so each failing return before that destroys it and
// leaves the client without a connection.
ENetError pnClient::performConnect(std::unique_ptr<pnRC4Socket> sock)
{
    if (isEncrypted() && !fKeysSet) {
        plDebug::Error("Error establishing %s connection: no server keys set", names().title);
        return kNetErrConnectFailed;
    }
    std::vector<unsigned char> header = BuildConnectHeader(fConnType, fInfo[0], fInfo[1], fInfo[2],
        fUuid, fHeaderData.data(), unsigned(fHeaderData.size()));
    if (sock->send(header.data(), unsigned(header.size())) <= 0 || !sock->isConnected()) {
        plDebug::Error("Error establishing %s connection", names().title);
        return kNetErrConnectFailed;
    }
    if (isEncrypted()) {
        ENetError result = negotiate(sock.get());
        if (result != kNetSuccess)
            return result;
    }

    pnSocketInterface* iface;
    {
        std::lock_guard<std::mutex> guard(fLock);
        // Until this point socket() returned null, which keeps senders on other threads from
        // writing into the middle of the handshake.
        fSock.reset(sock.release());
        fDispatcher = createDispatcher();
        if (fThreaded)
            fIface = new pnThreadedSocket(fDispatcher, fSock.get());
        else
            fIface = new pnPolledSocket(fDispatcher, fSock.get());
        iface = fIface;
    }
    // Runs outside the lock: a polled driver may call back into the client at once, and a callback
    // that sends takes fLock in socket(), which would deadlock on this non-recursive mutex.
    iface->run();
    // For a threaded client the flag may be set by a callback still running on the reader thread,
    // so that release is left to a later call by the owner.
    if (fReleasePending && !fThreaded) // a callback disconnected during the first poll
        release();
    return kNetSuccess;
}

// Client side of the key exchange. The server answers with type 1 and a 7-byte seed, from which
// the RC4 key is made, or with type 2 and a 4-byte error code. Any other type fails the
// connection.
ENetError pnClient::negotiate(pnRC4Socket* sock)
{
    const char* title = names().title;
    // Each return after getData has filled this buffer wipes it first. OPENSSL_cleanse is used
    // because a compiler may drop a plain memset on memory that is not read again.
    unsigned char shared[64];
    try {
        pnBigInteger keyX(fKeyX, 64, fKeysLittleEndian);
        pnBigInteger keyN(fKeyN, 64, fKeysLittleEndian);
        // No remainder exists modulo 0, and modulo 1 every power is 0, so neither can give a
        // shared value.
        if (keyN <= 1u) {
            plDebug::Error("Error negotiating %s connection: the server key is not usable", title);
            return kNetErrConnectFailed;
        }
        pnBigInteger secret = pnBigInteger::Random(512);
        // With small numbers: N = 23, generator 5 and X = 8 (the server's secret being 6). A
        // client secret of 15 gives the shared value 8^15 mod 23 = 2 and the client key 5^15 mod
        // 23 = 19. The server reaches the same 2 from 19^6 mod 23, without the secret being sent.
        pnBigInteger sharedKey = keyX.PowMod(secret, keyN);
        pnBigInteger clientKey = pnBigInteger(unsigned(fKeyG)).PowMod(secret, keyN);
        sharedKey.getData(shared, 64, true);

        unsigned char message[66];
        message[0] = 0;
        // Total message length: 2 leading bytes and 64 of key.
        message[1] = 66;
        clientKey.getData(message + 2, 64, true);
        if (sock->send(message, sizeof(message)) <= 0) {
            OPENSSL_cleanse(shared, sizeof(shared));
            plDebug::Error("Error negotiating %s connection", title);
            return kNetErrConnectFailed;
        }
    } catch (const hsException& ex) {
        OPENSSL_cleanse(shared, sizeof(shared));
        plDebug::Error("Error negotiating %s connection: %s", title, ex.what());
        return kNetErrConnectFailed;
    }

    unsigned char reply[2];
    if (sock->recv(reply, 1) <= 0 || sock->recv(reply + 1, 1) <= 0) {
        OPENSSL_cleanse(shared, sizeof(shared));
        plDebug::Error("Error negotiating %s connection", title);
        return kNetErrConnectFailed;
    }

    // Stays a failure unless a complete seed arrives or the server names its own error; the
    // branches below all fall through to the final wipe.
    ENetError result = kNetErrConnectFailed;
    if (reply[0] == 1) {
        unsigned char seed[7];
        if (sock->recv(seed, sizeof(seed)) != long(sizeof(seed))) {
            plDebug::Error("Error negotiating %s connection", title);
        } else {
            unsigned char key[7];
            // Only the first 7 shared bytes enter the key. A seed byte 5A and a shared byte 3C
            // give the key byte 66.
            for (int i = 0; i < 7; ++i)
                key[i] = seed[i] ^ shared[i];
            sock->init(sizeof(key), key);
            OPENSSL_cleanse(key, sizeof(key));
            result = kNetSuccess;
        }
    } else if (reply[0] == 2) {
        unsigned char code[4];
        if (sock->recv(code, sizeof(code)) != long(sizeof(code))) {
            plDebug::Error("Error negotiating %s connection", title);
        } else {
            // Low byte first: 05 00 00 00 gives 5. A positive code is returned to the caller as it
            // is; otherwise the result stays kNetErrConnectFailed.
            ENetError error = ENetError(uint32_t(code[0]) | (uint32_t(code[1]) << 8)
                | (uint32_t(code[2]) << 16) | (uint32_t(code[3]) << 24));
            if (error > 0) {
                plDebug::Error(
                    "Error connecting to %s server: %s", title, GetNetErrorString(error));
                result = error;
            } else {
                // A refusal that claims success (or "pending") must not pass
                // for a working connection.
                plDebug::Error("Error connecting to %s server: refused with code %d", title, error);
            }
        }
    } else {
        plDebug::Error("Got junk response from server");
    }
    OPENSSL_cleanse(shared, sizeof(shared));
    return result;
}

void pnClient::disconnect()
{
    if (pnSocketInterface::IsDispatching(fDispatcher)) {
        // Inside one of our own callbacks: the dispatcher and socket are in
        // use further up this thread's stack. End the connection now and
        // release them once the callback is over.
        if (std::shared_ptr<pnRC4Socket> sock = socket())
            sock->hangUp();
        fReleasePending = true;
        return;
    }
    release();
}

void pnClient::release()
{
    // The hang-up wakes a reader thread waiting inside a message and a
    // sender waiting on a full connection, and neither logs the transfer it
    // cuts short. A sender still inside its send holds the socket until it
    // returns; the connection's other objects go now.
    std::shared_ptr<pnRC4Socket> sock = socket();
    if (sock)
        sock->hangUp();
    pnSocketInterface* iface;
    {
        // The pointer is taken under the lock but deleted outside it: deletion waits for the
        // reader thread, and a callback there may itself be waiting for fLock in socket().
        std::lock_guard<std::mutex> guard(fLock);
        iface = fIface;
        fIface = nullptr;
    }
    delete iface; // stops and waits for the reader thread
    // Dispatcher and socket go after the driver, which was given plain pointers to both.
    pnDispatcher* dispatcher;
    {
        std::lock_guard<std::mutex> guard(fLock);
        dispatcher = fDispatcher;
        fDispatcher = nullptr;
        // Drops only the client's reference; the local one keeps the socket alive past this block,
        // so it is not destroyed while fLock is held.
        fSock.reset();
    }
    delete dispatcher;
    fReleasePending = false;
}

std::shared_ptr<pnRC4Socket> pnClient::socket() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fSock;
}

bool pnClient::isConnected() const
{
    std::shared_ptr<pnRC4Socket> sock = socket();
    // The second test covers a connection that has ended but whose objects are not yet released.
    return sock && sock->isConnected();
}

void pnClient::run()
{
    pnSocketInterface* iface;
    {
        std::lock_guard<std::mutex> guard(fLock);
        iface = fIface;
    }
    // A run made from inside a callback returns at once, so the driver is not entered again in the
    // middle of a message.
    if (!iface || pnSocketInterface::IsDispatching(fDispatcher))
        return;
    iface->run();
    // A callback that disconnected has returned by now, so the release it put off can take place.
    if (fReleasePending)
        release();
}

bool pnClient::sendMessage(const msgparm_t* fields, const pnNetMsg* msg)
{
    std::shared_ptr<pnRC4Socket> sock = socket();
    if (!sock || !sock->isConnected()) {
        plDebug::Error("Cannot send %s: not connected", msg ? msg->fMsgName : "a message");
        return false;
    }
    return sock->sendMsg(fields, msg);
}

bool pnClient::sendRaw(const void* data, unsigned size)
{
    // The lock is held only while the reference is copied, so a blocked send does not keep release
    // from hanging up the socket.
    std::shared_ptr<pnRC4Socket> sock = socket();
    if (!sock || !sock->isConnected()) {
        plDebug::Error("Cannot send to the %s server: not connected", names().lower);
        return false;
    }
    return sock->send(data, size) > 0;
}
