#ifndef KV_TESTS_NETTESTKIT_H
#define KV_TESTS_NETTESTKIT_H

// The server side of KorvaneNet's protocols, for tests only: socket pairs and
// a loopback listener, the connect-header check, the key exchange with
// throw-away keys, RC4, raw byte builders and scripted replies. Every wait
// has a time limit, so a failing test ends instead of hanging.

#include "Util/plUuid.h"
#include "crypt/pnBigInteger.h"
#include "crypt/pnRC4.h"
#include "pnSocket.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kit {

typedef std::vector<uint8_t> Bytes;

/// Default limit of every wait in the kit.
const int kWaitMs = 5000;

/// Little-endian byte builder.
class ByteWriter {
public:
    ByteWriter& u8(uint8_t value);
    ByteWriter& u16(uint16_t value);
    ByteWriter& u32(uint32_t value);
    ByteWriter& bytes(const void* data, size_t size);
    ByteWriter& bytes(const Bytes& data) { return bytes(data.data(), data.size()); }
    ByteWriter& fill(uint8_t value, size_t count);
    ByteWriter& uuid(const plUuid& value);
    /// A wire string: u16 unit count, then the UTF-16 units.
    ByteWriter& wstr(const std::u16string& text);
    const Bytes& data() const { return fData; }
    operator const Bytes&() const { return fData; }

private:
    Bytes fData;
};

/// Hexadecimal text of bytes ("0a ff 01"), for readable failures.
std::string hex(const Bytes& data);

/// A connected pair of stream sockets: `client` for the library, `server` for
/// the test's end. Ends that were not handed over are closed on destruction.
struct SocketPair {
    SocketPair();
    ~SocketPair();
    /// Gives the client end away (the library adopts and closes it).
    int takeClient();
    int client = -1;
    int server = -1;
};

/// The test's end of a connection: bounded reads, writes, and RC4 once keyed.
class ServerEnd {
public:
    explicit ServerEnd(int handle)
        : fHandle(handle)
    {
    }
    ~ServerEnd();
    ServerEnd(const ServerEnd&) = delete;
    ServerEnd& operator=(const ServerEnd&) = delete;

    /// Reads exactly `size` bytes within `timeoutMs`; false on timeout or close.
    bool read(void* buffer, size_t size, int timeoutMs = kWaitMs);
    /// Reads `size` bytes; empty on failure.
    Bytes read(size_t size, int timeoutMs = kWaitMs);
    /// Waits up to `timeoutMs` for data, then returns every byte already
    /// waiting (deciphered when keyed); empty when nothing came.
    Bytes readAvailable(int timeoutMs = kWaitMs);
    /// Writes every byte (enciphered when keyed).
    bool write(const Bytes& data);
    /// True when the peer closes (or resets) within `timeoutMs`; bytes that
    /// arrive meanwhile are read and dropped.
    bool waitForClose(int timeoutMs = kWaitMs);
    /// Keys RC4 for both directions.
    void setKey(const uint8_t* key, size_t size);
    bool keyed() const { return fKeyed; }
    /// Shuts the connection down and closes the descriptor.
    void close();
    int handle() const { return fHandle; }

private:
    int fHandle;
    bool fKeyed = false;
    pnRC4 fSendCipher;
    pnRC4 fRecvCipher;
};

/// The connect header as a server reads it.
struct ConnectHeader {
    uint8_t connType = 0;
    uint16_t headerSize = 0;
    uint32_t values[3] = {};
    plUuid uuid;
    Bytes data; // after the data-size field
    Bytes raw; // every byte as received
};

/// Reads and checks a connect header (header size 31, a data size of at
/// least 4 and at most 1024). False when it is malformed or incomplete.
bool readConnectHeader(ServerEnd& end, ConnectHeader& header);

/// Throw-away server keys: N a random odd 512-bit modulus, a the private
/// exponent, X = g^a mod N. Both 64-byte forms are kept.
struct TestKeys {
    explicit TestKeys(unsigned generator);
    unsigned g;
    pnBigInteger n;
    pnBigInteger a;
    uint8_t keyX[64]; // byte order of `littleEndian`
    uint8_t keyN[64];
    bool littleEndian = true;
    /// Rewrites keyX and keyN in the given byte order.
    void setByteOrder(bool little);
};

/// The fixed seed the kit's servers answer with.
extern const uint8_t kTestSeed[7];

/// The key exchange's reply: type 1, a size byte, the 7-byte seed.
Bytes seedReply(const uint8_t seed[7] = kTestSeed);
/// The refusal: type 2, a size byte, the u32 error code.
Bytes errorReply(int32_t code);

/// Reads the client's 66-byte key message, derives the shared key with
/// `keys` and keys `end` as the client will with `seed`. `reply`, when given,
/// is written (plain) before keying; single-threaded tests write it before
/// the client connects instead.
bool acceptKeyExchange(ServerEnd& end, const TestKeys& keys, const uint8_t seed[7] = kTestSeed,
    const Bytes& reply = Bytes());

/// The whole server side of a handshake for an encrypted server: reads the
/// header, reads the client key, writes the seed reply and keys `end`.
bool serveHandshake(ServerEnd& end, const TestKeys& keys, ConnectHeader* header = nullptr);

/// A listener on 127.0.0.1 (an ephemeral port), never on every interface.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    unsigned short port() const { return fPort; }
    /// Accepts one connection within `timeoutMs`; -1 when none came.
    int accept(int timeoutMs = kWaitMs);

private:
    int fHandle = -1;
    unsigned short fPort = 0;
};

/// Runs a server script on a thread of its own; the destructor waits for
/// it. The script must end on its own: every kit wait is bounded.
class ScriptedServer {
public:
    explicit ScriptedServer(std::function<void()> script);
    ~ScriptedServer();
    void join();

private:
    std::thread fThread;
};

/// Collects debug-log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    /// The lines logged as errors.
    std::vector<std::string> errors() const;
    bool contains(const std::string& text) const;
    std::string joined() const;

private:
    mutable std::mutex fLock;
    std::vector<std::string> fLines;
    std::vector<std::string> fErrors;
};

/// Meets threads that block inside KorvaneNet's sockets: while it lives,
/// every wait for the peer is noted by kind, and a test waits here until a
/// reader or sender has begun the wait that only the peer, the end of the
/// connection or the socket's timeout can finish. One at a time.
class BlockedWaits {
public:
    BlockedWaits();
    ~BlockedWaits();
    BlockedWaits(const BlockedWaits&) = delete;
    BlockedWaits& operator=(const BlockedWaits&) = delete;

    /// Forgets the waits noted so far.
    void reset();
    /// True when a wait of `kind` begins (or began since the last reset)
    /// within `timeoutMs`.
    bool waitFor(pnSocket::WaitKind kind, int timeoutMs = kWaitMs);

private:
    static void observe(const pnSocket* sock, pnSocket::WaitKind kind);

    std::mutex fLock;
    std::condition_variable fChanged;
    unsigned fSeen[3] = {};
};

} // namespace kit

#endif
