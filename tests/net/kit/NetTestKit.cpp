/*
 * Gives the network tests the far side of a connection, plus ways to observe the code under test.
 * ByteWriter builds little-endian messages, and ServerEnd sends and receives them over a socket
 * pair or a loopback connection, in plain form until setKey() and through RC4 afterwards. The
 * handshake helpers play the server: they read the connect header, then the client's key message,
 * send the reply in plain form and switch the end to the derived key. ScriptedServer runs such a
 * script on its own thread. LogCapture and BlockedWaits collect log lines and socket waits from
 * other threads, so both guard their data with a lock.
 */
#include "NetTestKit.h"

#include "Debug/plDebug.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace kit {

// The writers return the object itself, so a whole message can be built in one chained expression.
ByteWriter& ByteWriter::u8(uint8_t value)
{
    fData.push_back(value);
    return *this;
}

ByteWriter& ByteWriter::u16(uint16_t value)
{
    // The low byte goes first whatever the host's byte order: 0x1234 becomes 34 12.
    fData.push_back(uint8_t(value));
    fData.push_back(uint8_t(value >> 8));
    return *this;
}

ByteWriter& ByteWriter::u32(uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        fData.push_back(uint8_t(value >> (8 * i)));
    return *this;
}

ByteWriter& ByteWriter::bytes(const void* data, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // The source must not lie inside fData, because the insertion can move the vector's storage.
    fData.insert(fData.end(), p, p + size);
    return *this;
}

ByteWriter& ByteWriter::fill(uint8_t value, size_t count)
{
    fData.insert(fData.end(), count, value);
    return *this;
}

ByteWriter& ByteWriter::uuid(const plUuid& value)
{
    uint8_t raw[16];
    value.write(raw);
    return bytes(raw, sizeof(raw));
}

// The prefix counts UTF-16 units, not bytes, and no terminator follows: "Ab" becomes 02 00 41 00
// 62 00. The count has 16 bits, so the text must stay within 65535 units.
ByteWriter& ByteWriter::wstr(const std::u16string& text)
{
    u16(uint16_t(text.size()));
    for (char16_t unit : text)
        u16(uint16_t(unit));
    return *this;
}

std::string hex(const Bytes& data)
{
    std::string out;
    // Room for the separating space, two digits and the terminator. The first byte gets no space,
    // so { 0x0a, 0xff } prints as "0a ff".
    char digits[4];
    for (size_t i = 0; i < data.size(); ++i) {
        snprintf(digits, sizeof(digits), i ? " %02x" : "%02x", data[i]);
        out += digits;
    }
    return out;
}

SocketPair::SocketPair()
{
    int handles[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, handles) != 0)
        throw std::runtime_error("socketpair failed");
    client = handles[0];
    server = handles[1];
}

// Closes the handles that are still held here. One given away by takeClient() is -1 by now and is
// skipped.
SocketPair::~SocketPair()
{
    if (client >= 0)
        ::close(client);
    if (server >= 0)
        ::close(server);
}

// Passes ownership of the handle to the caller, who must close it. A second call returns -1.
int SocketPair::takeClient()
{
    int handle = client;
    client = -1;
    return handle;
}

namespace {

    using Clock = std::chrono::steady_clock;

    // Stops at 0 because poll() takes a negative timeout as a wait without limit.
    int msLeft(Clock::time_point deadline)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        return left.count() > 0 ? int(left.count()) : 0;
    }

    bool waitReadable(int handle, Clock::time_point deadline)
    {
        for (;;) {
            pollfd pfd = { handle, POLLIN, 0 };
            // The remaining time is worked out again on each pass, so interrupting signals cannot
            // stretch the wait. poll() also reports a hangup or an error as an event, and the
            // recv() that follows finds out which it was.
            int rc = ::poll(&pfd, 1, msLeft(deadline));
            if (rc < 0 && errno == EINTR)
                continue;
            return rc > 0;
        }
    }

} // namespace

ServerEnd::~ServerEnd()
{
    close();
}

// Succeeds when exactly size bytes have arrived. The timeout covers the whole request, not each
// piece. Bytes taken before a failure are not given back, and the cipher has not moved past them,
// so a keyed stream cannot be continued after one.
bool ServerEnd::read(void* buffer, size_t size, int timeoutMs)
{
    if (fHandle < 0)
        return false;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t have = 0;
    while (have < size) {
        if (!waitReadable(fHandle, deadline))
            return false;
        // Does not block even if the data reported by poll() is gone. EAGAIN then leads back to
        // the wait, which keeps the deadline in force.
        ssize_t got = ::recv(fHandle, out + have, size - have, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero means that the peer closed the connection before the request was complete.
        if (got <= 0)
            return false;
        have += size_t(got);
    }
    // Decrypts once the full amount is there, so the receive stream advances by exactly the bytes
    // handed out.
    if (fKeyed)
        fRecvCipher.crypt(out, out, size);
    return true;
}

// Returns an empty vector on failure, so callers compare the size with what they asked for.
Bytes ServerEnd::read(size_t size, int timeoutMs)
{
    Bytes data(size);
    if (!read(data.data(), size, timeoutMs))
        return Bytes();
    return data;
}

// Waits for the first bytes and then takes whatever is already there, without waiting for more.
// The result is empty on a timeout or if the peer closed without sending.
Bytes ServerEnd::readAvailable(int timeoutMs)
{
    Bytes data;
    if (fHandle < 0)
        return data;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!waitReadable(fHandle, deadline))
        return data;
    uint8_t chunk[4096];
    for (;;) {
        ssize_t got = ::recv(fHandle, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        // Either nothing is left for now or the connection has ended. What was collected is
        // returned in both cases.
        if (got <= 0)
            break;
        data.insert(data.end(), chunk, chunk + got);
    }
    if (fKeyed && !data.empty())
        fRecvCipher.crypt(data.data(), data.data(), data.size());
    return data;
}

bool ServerEnd::write(const Bytes& data)
{
    if (fHandle < 0)
        return false;
    // Encryption works in place, so it needs a copy to leave the caller's message readable.
    Bytes out = data;
    if (fKeyed)
        fSendCipher.crypt(out.data(), out.data(), out.size());
    size_t sent = 0;
    while (sent < out.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return, where SIGPIPE would
        // end the test process. A partial send is continued from the offset in sent.
        ssize_t n = ::send(fHandle, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// Reads and drops incoming data until the peer closes, so unread bytes do not hide the close. An
// end that is already closed here counts as closed.
bool ServerEnd::waitForClose(int timeoutMs)
{
    if (fHandle < 0)
        return true;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t scratch[4096];
    for (;;) {
        if (!waitReadable(fHandle, deadline))
            return false;
        ssize_t got = ::recv(fHandle, scratch, sizeof(scratch), MSG_DONTWAIT);
        // A hard error such as a reset also means the connection is over. Data, EINTR and EAGAIN
        // lead to another wait within the same deadline.
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
            return true;
    }
}

// Both directions start from the same key but have their own cipher, because each advances with
// its own traffic. Everything read or written after this call is encrypted.
void ServerEnd::setKey(const uint8_t* key, size_t size)
{
    fSendCipher.setKey(key, size);
    fRecvCipher.setKey(key, size);
    fKeyed = true;
}

// Can be called again, as by the destructor after an explicit close. The shutdown lets the peer
// see the end even if another descriptor still refers to the socket.
void ServerEnd::close()
{
    if (fHandle >= 0) {
        ::shutdown(fHandle, SHUT_RDWR);
        ::close(fHandle);
    }
    fHandle = -1;
}

bool readConnectHeader(ServerEnd& end, ConnectHeader& header)
{
    // 1 type byte + 2 for the header size + 3 * 4 for the values + 16 for the uuid = 31, then 4
    // for the size of the data part.
    Bytes head = end.read(35);
    if (head.size() != 35)
        return false;
    header.connType = head[0];
    header.headerSize = uint16_t(head[1] | (head[2] << 8));
    for (int i = 0; i < 3; ++i) {
        // The three values start at offsets 3, 7 and 11.
        const uint8_t* p = head.data() + 3 + 4 * i;
        header.values[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16)
            | (uint32_t(p[3]) << 24);
    }
    header.uuid.read(head.data() + 15);
    uint32_t dataSize = uint32_t(head[31]) | (uint32_t(head[32]) << 8) | (uint32_t(head[33]) << 16)
        | (uint32_t(head[34]) << 24);
    // The data size includes its own 4 bytes, so anything below 4 would wrap in the subtraction
    // below. A size of 4 is valid and means no further data.
    if (header.headerSize != 31 || dataSize < 4 || dataSize > 1024)
        return false;
    header.data = end.read(dataSize - 4);
    if (header.data.size() != dataSize - 4)
        return false;
    // Keeps the bytes as received, for tests that compare the complete header.
    header.raw = head;
    header.raw.insert(header.raw.end(), header.data.begin(), header.data.end());
    return true;
}

const uint8_t kTestSeed[7] = { 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77 };

TestKeys::TestKeys(unsigned generator)
    : g(generator)
{
    n = pnBigInteger::Random(512);
    // Makes the modulus odd. Its bit 511 is set as well, so it fills all 64 key bytes.
    n.setBit(0, true);
    a = pnBigInteger::Random(512) % n;
    setByteOrder(true);
}

// Writes the two public numbers again in the chosen byte order. The numbers stay the same, so a
// test can switch the order after construction and still use the keys for the exchange.
void TestKeys::setByteOrder(bool little)
{
    littleEndian = little;
    pnBigInteger x = pnBigInteger(g).PowMod(a, n);
    x.getData(keyX, 64, little);
    n.getData(keyN, 64, little);
}

Bytes seedReply(const uint8_t seed[7])
{
    // The second byte is the length of the whole message: 1 + 1 + 7 = 9.
    return ByteWriter().u8(1).u8(9).bytes(seed, 7);
}

Bytes errorReply(int32_t code)
{
    // The length is 1 + 1 + 4 = 6. The cast keeps the bit pattern of a negative code, so -1 goes
    // out as ff ff ff ff.
    return ByteWriter().u8(2).u8(6).u32(uint32_t(code));
}

// Performs the server's half of a Diffie-Hellman exchange. The client's message is a zero byte,
// its length 66 and a 64-byte number. An empty reply sends nothing but still keys this end.
bool acceptKeyExchange(
    ServerEnd& end, const TestKeys& keys, const uint8_t seed[7], const Bytes& reply)
{
    Bytes message = end.read(66);
    if (message.size() != 66 || message[0] != 0 || message[1] != 66)
        return false;
    if (!reply.empty() && !end.write(reply)) // still plain: the client keys after reading it
        return false;
    // The client's number is read with the low byte first, whichever order the test keys were
    // exported in.
    pnBigInteger clientKey(message.data() + 2, 64, true);
    pnBigInteger shared = clientKey.PowMod(keys.a, keys.n);
    uint8_t sharedBytes[64];
    shared.getData(sharedBytes, 64, true);
    uint8_t key[7];
    // The session key is the seed XORed with the seven lowest bytes of the shared number: seed
    // byte 0x11 and shared byte 0x01 give 0x10.
    for (int i = 0; i < 7; ++i)
        key[i] = seed[i] ^ sharedBytes[i];
    end.setKey(key, sizeof(key));
    return true;
}

bool serveHandshake(ServerEnd& end, const TestKeys& keys, ConnectHeader* header)
{
    // Takes the header when the caller passed null, since it must be read off the stream before
    // the key message can follow.
    ConnectHeader scratch;
    return readConnectHeader(end, header ? *header : scratch)
        && acceptKeyExchange(end, keys, kTestSeed, seedReply());
}

LoopbackListener::LoopbackListener()
{
    fHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address;
    memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so parallel test runs do not collide. getsockname()
    // then tells which it was.
    address.sin_port = 0;
    if (fHandle < 0 || ::bind(fHandle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(fHandle, 4) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    socklen_t length = sizeof(address);
    getsockname(fHandle, reinterpret_cast<sockaddr*>(&address), &length);
    fPort = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener()
{
    if (fHandle >= 0)
        ::close(fHandle);
}

// Returns -1 if no client connects in time. Otherwise the new handle belongs to the caller.
int LoopbackListener::accept(int timeoutMs)
{
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!waitReadable(fHandle, deadline))
        return -1;
    return ::accept4(fHandle, nullptr, nullptr, SOCK_CLOEXEC);
}

// The script starts running at once on its own thread, so what it refers to must already exist and
// must outlive the join.
ScriptedServer::ScriptedServer(std::function<void()> script)
    : fThread(std::move(script))
{
}

ScriptedServer::~ScriptedServer()
{
    join();
}

void ScriptedServer::join()
{
    // After the first join the thread is no longer joinable, which makes the destructor's call
    // harmless when a test has joined already.
    if (fThread.joinable())
        fThread.join();
}

LogCapture::LogCapture()
{
    // The sink may be called from whichever thread logs, hence the lock. Errors go into both
    // lists, so the full list keeps their place among the other lines.
    plDebug::SetCaptureSink([this](int level, const std::string& line) {
        std::lock_guard<std::mutex> guard(fLock);
        fLines.push_back(line);
        if (level == plDebug::kErrors)
            fErrors.push_back(line);
    });
}

LogCapture::~LogCapture()
{
    // The sink holds a pointer to this object and must be removed before the object goes away.
    plDebug::SetCaptureSink(nullptr);
}

// Returns a copy made under the lock, so the caller can go through it while other threads keep
// logging.
std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fLines;
}

std::vector<std::string> LogCapture::errors() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fErrors;
}

bool LogCapture::contains(const std::string& text) const
{
    std::lock_guard<std::mutex> guard(fLock);
    for (const std::string& line : fLines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::string LogCapture::joined() const
{
    std::lock_guard<std::mutex> guard(fLock);
    std::string out;
    for (const std::string& line : fLines)
        out += line + "\n";
    return out;
}

namespace {

    // The one live BlockedWaits; the observer runs on the socket's threads.
    std::mutex sWaitsLock;
    BlockedWaits* sWaits = nullptr;

} // namespace

BlockedWaits::BlockedWaits()
{
    std::lock_guard<std::mutex> guard(sWaitsLock);
    if (sWaits)
        throw std::logic_error("only one BlockedWaits at a time");
    // Set before the observer is installed, so the first report already finds an object to count
    // in.
    sWaits = this;
    pnSocket::SetWaitObserver(&BlockedWaits::observe);
}

BlockedWaits::~BlockedWaits()
{
    // The observer is removed first. Taking the lock then waits for a call that is still inside
    // observe(), and one that arrives later finds a null pointer and returns.
    pnSocket::SetWaitObserver(nullptr);
    std::lock_guard<std::mutex> guard(sWaitsLock); // no observer call is left running
    sWaits = nullptr;
}

void BlockedWaits::observe(const pnSocket*, pnSocket::WaitKind kind)
{
    // Held for the whole call, so the object cannot be destroyed while it is being updated. This
    // lock is taken before the object's own, and the other methods that need fLock do not ask for
    // this one while holding it.
    std::lock_guard<std::mutex> guard(sWaitsLock);
    if (!sWaits)
        return;
    std::lock_guard<std::mutex> inner(sWaits->fLock);
    ++sWaits->fSeen[kind];
    sWaits->fChanged.notify_all();
}

// Call it before the action to be observed. Otherwise a count from an earlier wait would satisfy
// waitFor() at once.
void BlockedWaits::reset()
{
    std::lock_guard<std::mutex> guard(fLock);
    for (unsigned& seen : fSeen)
        seen = 0;
}

// Looks at the count before sleeping, so a wait that began before this call is not missed. It
// returns false on a timeout and leaves the count as it is, so a repeated call succeeds at once
// until reset().
bool BlockedWaits::waitFor(pnSocket::WaitKind kind, int timeoutMs)
{
    std::unique_lock<std::mutex> guard(fLock);
    return fChanged.wait_for(
        guard, std::chrono::milliseconds(timeoutMs), [&] { return fSeen[kind] > 0; });
}

} // namespace kit
