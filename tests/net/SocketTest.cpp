/*
 * Exercises the plain and the RC4 socket over real descriptors, mostly one end of a socket pair
 * with the kit's scripted peer on the other, and loopback TCP where connecting itself is tested.
 * The cases cover partial reads, closing, timeouts, ownership of the descriptor, the logged
 * messages and the cipher streams. Most run on a single thread, so the peer's bytes are written
 * before the socket reads them. Helper threads appear where one side has to block while the other
 * acts, and they are joined before their results are examined.
 */
#include "NetTestKit.h"

#include "Debug/hsExceptions.h"
#include "pnClient.h"
#include "pnRC4Socket.h"
#include "pnSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

using kit::Bytes;
using kit::ByteWriter;

// Checked at compile time: two objects holding one descriptor could both close it, and by the
// second close the number may already belong to another socket.
static_assert(!std::is_copy_constructible<pnSocket>::value, "one owner per descriptor");
static_assert(!std::is_copy_assignable<pnSocket>::value, "one owner per descriptor");
static_assert(!std::is_copy_constructible<pnRC4Socket>::value, "one owner per descriptor");
static_assert(!std::is_copy_constructible<pnClient>::value, "one owner per connection");

namespace {

const uint8_t kKey[7] = { 1, 2, 3, 4, 5, 6, 7 };

// A socket of type T on one end of a pair; the test holds the other end.
template <typename T> struct Pair {
    // Declared first because members are initialised in this order: `sock` and `peer` both take
    // their descriptors out of it.
    kit::SocketPair pair;
    T sock { pair.takeClient() };
    kit::ServerEnd peer { pair.server };
    Pair()
    {
        // `peer` owns this end now; without the reset the pair would close it as well.
        pair.server = -1;
        // Bounds the socket's waits, so that a missing byte fails the test and does not hang it.
        sock.setTimeout(kit::kWaitMs);
    }
};

// Asks the kernel, not the socket object: fcntl fails on a closed descriptor. The answer holds
// only until the number is given to a newly opened one.
bool descriptorOpen(int handle)
{
    return fcntl(handle, F_GETFD) != -1;
}

} // namespace

TEST(pnSocket, SendsAndReceivesBytes)
{
    Pair<pnSocket> p;
    EXPECT_TRUE(p.sock.isConnected());
    EXPECT_EQ(p.sock.send("hello", 5), 5);
    EXPECT_EQ(p.peer.read(5), Bytes({ 'h', 'e', 'l', 'l', 'o' }));

    char buffer[8] = {};
    EXPECT_EQ(p.sock.recv(buffer, 0), 0); // nothing asked, nothing touched
    EXPECT_FALSE(p.sock.waitForData(0));
    ASSERT_TRUE(p.peer.write({ 'a', 'b', 'c' }));
    EXPECT_TRUE(p.sock.waitForData(1000000));
    // Neither rsize nor peek consumes anything, so the recv below still finds all three bytes.
    EXPECT_EQ(p.sock.rsize(), 3);
    EXPECT_EQ(p.sock.peek(buffer, 3), 3);
    EXPECT_EQ(p.sock.recv(buffer, 8), 3); // one read: what is there
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_TRUE(p.sock.isConnected());
}

TEST(pnSocket, APeerThatClosesEndsTheConnection)
{
    Pair<pnSocket> p;
    ASSERT_TRUE(p.peer.write({ 1, 2 }));
    p.peer.close();
    unsigned char buffer[4];
    EXPECT_FALSE(p.sock.recvAll(buffer, 4)); // two bytes, then the close
    EXPECT_FALSE(p.sock.isConnected());
    EXPECT_EQ(p.sock.lastError(), kNetErrDisconnected);
    // At end of stream the system reports a descriptor as readable; the socket must still answer
    // that there is no data to wait for.
    EXPECT_FALSE(p.sock.waitForData(0));

    kit::LogCapture log;
    EXPECT_EQ(p.sock.send("x", 1), -1); // later transfers fail at once
    EXPECT_TRUE(log.contains("Send failed: not connected"));
}

TEST(pnSocket, SendToAClosedPeerFailsWithoutASignal)
{
    kit::LogCapture log;
    Pair<pnSocket> p;
    p.peer.close();
    // Writing to a closed peer raises SIGPIPE by default, which would end the whole test program.
    // Getting -1 back shows that the signal is held off.
    EXPECT_EQ(p.sock.send("data", 4), -1);
    EXPECT_FALSE(p.sock.isConnected());
    EXPECT_TRUE(log.contains("Send failed: ")) << log.joined();
}

TEST(pnSocket, RecvStringCutsAtTheLargestLength)
{
    Pair<pnSocket> p;
    std::u16string text = u"abcdefghijklmnopqrst";
    ASSERT_TRUE(p.peer.write(ByteWriter().wstr(text).wstr(u"\u00e9t\u00e9")));
    // A limit of 10 yields 9 characters, one place going to the terminator. Of the 20 units sent
    // 11 are left, the 22 bytes read below.
    EXPECT_EQ(p.sock.recvString(10), "abcdefghi");
    // The units beyond the cut stay in the stream.
    std::vector<char16_t> rest(11);
    ASSERT_TRUE(p.sock.recvAll(rest.data(), 22));
    EXPECT_EQ(std::u16string(rest.begin(), rest.end()), u"jklmnopqrst");
    // The second string is read from its own start, which works only if the cut above left the
    // stream in step. Its three UTF-16 units become five bytes of UTF-8, each é taking two.
    EXPECT_EQ(p.sock.recvString(64), "\xc3\xa9t\xc3\xa9");
    p.peer.close();
    EXPECT_EQ(p.sock.recvString(64), "");
}

TEST(pnSocket, CloseAndUnlinkReleaseOrKeepTheDescriptor)
{
    kit::SocketPair pair;
    int handle = pair.takeClient();
    // Allocated with new because unlink deletes the object; `sock` must not be used after that
    // call.
    pnSocket* sock = new pnSocket(handle);
    sock->unlink(); // deletes the object, leaves the descriptor open
    EXPECT_TRUE(descriptorOpen(handle));

    // Adopts the same descriptor, which is possible only because unlink left it open.
    pnSocket graceful(handle);
    kit::ServerEnd peer(pair.server);
    pair.server = -1;
    graceful.close(true);
    EXPECT_EQ(graceful.getHandle(), -1);
    EXPECT_FALSE(graceful.isConnected());
    // The number saved in `handle` is needed here, as the object itself has already forgotten it.
    EXPECT_FALSE(descriptorOpen(handle));
    EXPECT_TRUE(peer.waitForClose());
}

TEST(pnSocket, ConnectFailuresAreLogged)
{
    {
        kit::LogCapture log;
        pnSocket sock;
        // A name with spaces cannot be resolved, so this fails before any connection is tried and
        // logs a second line with the reason.
        EXPECT_FALSE(sock.connect("no such host.invalid", 14617));
        std::vector<std::string> lines = log.lines();
        ASSERT_EQ(lines.size(), 2u) << log.joined();
        EXPECT_EQ(lines[0], "Failed to connect to no such host.invalid:14617");
        // rfind with position 0 tests for a prefix. The rest of the line is left open, since the
        // resolver's wording differs between systems.
        EXPECT_EQ(lines[1].rfind("    Error message was ", 0), 0u);
        EXPECT_FALSE(sock.isConnected());
    }
    unsigned short refusedPort;
    {
        // Opened just to learn a free port. Leaving the block closes the listener, so the connect
        // below finds nobody there and is refused.
        kit::LoopbackListener listener;
        refusedPort = listener.port();
    }
    kit::LogCapture log;
    pnSocket sock;
    EXPECT_FALSE(sock.connect("127.0.0.1", refusedPort));
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << log.joined();
    EXPECT_EQ(lines[0], "Failed to connect to 127.0.0.1:" + std::to_string(refusedPort));
    EXPECT_EQ(sock.lastError(), kNetErrConnectFailed);
}

TEST(pnSocket, AServerThatNeverAnswersTheConnectTimesOut)
{
    // A listener whose queue is full lets further connection requests go
    // unanswered, as a server that has vanished from the network does.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    // With a backlog of 0 the connection made by `queued` is enough to fill the queue. That socket
    // has to stay open and unaccepted until the end of the test.
    ASSERT_EQ(::listen(listener, 0), 0);
    // The port was left at 0 for the bind, so the system picked one; this reads it back.
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const unsigned short port = ntohs(address.sin_port);
    pnSocket queued;
    ASSERT_TRUE(queued.connect("127.0.0.1", port));

    kit::LogCapture log;
    pnSocket sock;
    // Short to keep the test quick; the same number has to appear in the logged message.
    sock.setTimeout(200);
    EXPECT_FALSE(sock.connect("127.0.0.1", port));
    EXPECT_FALSE(sock.isConnected());
    EXPECT_EQ(sock.lastError(), kNetErrTimeout);
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u) << log.joined();
    EXPECT_EQ(lines[0], "Failed to connect to 127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(lines[1], "    Error message was Connection timed out (no answer within 200 ms)");
    ::close(listener);
}

TEST(pnSocket, ConnectsBindsAndListensOnLoopback)
{
    // The address comes back in host byte order, the first part highest: 127 is 0x7F and the final
    // 1 is the lowest byte.
    EXPECT_EQ(pnSocket::GetAddress("127.0.0.1"), 0x7F000001ul);
    EXPECT_EQ(pnSocket::GetAddress(nullptr), 0ul);

    kit::LoopbackListener listener;
    pnSocket client;
    ASSERT_TRUE(client.connect("127.0.0.1", listener.port()));
    kit::ServerEnd server(listener.accept());
    EXPECT_EQ(client.getRemoteIpStr(), "127.0.0.1");
    EXPECT_EQ(client.send("ok", 2), 2);
    EXPECT_EQ(server.read(2), Bytes({ 'o', 'k' }));

    pnSocket unconnected;
    EXPECT_EQ(unconnected.getRemoteIpStr(), "???.???.???.???");

    // The server side: bind to an ephemeral loopback port and take one client.
    pnSocket listening;
    ASSERT_TRUE(listening.bind(0, "127.0.0.1"));
    EXPECT_FALSE(listening.isConnected());
    sockaddr_storage address;
    socklen_t length = sizeof(address);
    ASSERT_EQ(
        getsockname(listening.getHandle(), reinterpret_cast<sockaddr*>(&address), &length), 0);
    unsigned short port = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    pnSocket dialer;
    // listen blocks until a client arrives, so the dialling needs a thread of its own. 500
    // attempts with pauses of 10 ms give it at least five seconds.
    std::thread dial([&] {
        // listen() starts listening only when called: retry until it does,
        // and wake its accept by shutting it down should that never happen.
        for (int attempt = 0; attempt < 500 && !dialer.isConnected(); ++attempt) {
            if (!dialer.connect("127.0.0.1", port))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!dialer.isConnected())
            ::shutdown(listening.getHandle(), SHUT_RDWR);
    });
    pnSocket* accepted = listening.listen(1);
    // Joined before the assertion, because returning with a joinable std::thread would terminate
    // the program. From here on `dialer` belongs to this thread alone.
    dial.join();
    ASSERT_NE(accepted, nullptr);
    EXPECT_TRUE(accepted->isConnected());
    EXPECT_EQ(dialer.send("hi", 2), 2);
    char buffer[2];
    EXPECT_TRUE(accepted->recvAll(buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "hi");
    // listen hands over a new socket that the caller must delete.
    delete accepted;
}

TEST(pnRC4Socket, EnciphersBothDirectionsAsOneStream)
{
    Pair<pnRC4Socket> p;
    EXPECT_FALSE(p.sock.isEncrypted());
    // Both ends need the same key and must start at the same point of the stream, so they are
    // keyed before any byte is sent.
    p.sock.init(sizeof(kKey), kKey);
    p.peer.setKey(kKey, sizeof(kKey));
    EXPECT_TRUE(p.sock.isEncrypted());

    // Bytes sent in calls of 3 and 5 equal one 8-byte encryption.
    EXPECT_EQ(p.sock.send("abc", 3), 3);
    EXPECT_EQ(p.sock.send("defgh", 5), 5);
    EXPECT_EQ(p.peer.read(8), Bytes({ 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h' }));

    ASSERT_TRUE(p.peer.write({ 'x', 'y', 'z', '1' }));
    char buffer[4];
    // The read of 1 and the read of 3 continue one key stream; restarting it for each call would
    // garble "yz1".
    EXPECT_EQ(p.sock.recv(buffer, 1), 1);
    EXPECT_EQ(p.sock.recv(buffer + 1, 3), 3); // reads exactly what is asked
    EXPECT_EQ(std::string(buffer, 4), "xyz1");

    try {
        p.sock.peek(buffer, 1);
        // Reached only if peek returns normally, which would otherwise go unnoticed.
        ADD_FAILURE() << "peek on an encrypted socket";
    } catch (const hsBadParamException& ex) {
        EXPECT_STREQ(ex.what(), "Cannot peek on an encrypted socket");
    }
    // A length of 0 switches the encryption off again.
    p.sock.init(0, nullptr);
    EXPECT_FALSE(p.sock.isEncrypted());
}

TEST(pnRC4Socket, ReadsEveryByteAskedAcrossSegments)
{
    Pair<pnRC4Socket> p;
    kit::BlockedWaits waits;
    kit::ScriptedServer server([&] {
        // One byte per read: the next goes out once the reader waits for it.
        for (uint8_t i = 0; i < 10; ++i) {
            // Reset comes before the write: done afterwards, it could wipe out a wait the reader
            // had already begun, and the server would stand waiting for one that never comes.
            waits.reset();
            p.peer.write({ i });
            // Nothing is awaited after byte 9, the last, since recv then has its ten bytes and
            // returns.
            if (i < 9 && !waits.waitFor(pnSocket::kWaitInRecv))
                return;
        }
    });
    unsigned char buffer[10];
    EXPECT_EQ(p.sock.recv(buffer, 10), 10);
    server.join();
    for (uint8_t i = 0; i < 10; ++i)
        EXPECT_EQ(buffer[i], i);

    p.peer.close();
    EXPECT_EQ(p.sock.recv(buffer, 4), 0); // the peer closed before any byte
    EXPECT_FALSE(p.sock.isConnected());
}

TEST(pnRC4Socket, ConcurrentSendersNeverInterleaveCipherText)
{
    Pair<pnRC4Socket> p;
    p.sock.init(sizeof(kKey), kKey);
    p.peer.setKey(kKey, sizeof(kKey));
    const int kThreads = 4, kRecords = 300, kRecordSize = 64;
    Bytes received;
    // Reads while the senders are still running. The total is 4 x 300 x 64 = 76800 bytes, and
    // senders could block on a full socket buffer if nobody drained it.
    kit::ScriptedServer reader(
        [&] { received = p.peer.read(size_t(kThreads) * kRecords * kRecordSize, 20000); });
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&, t] {
            for (int r = 0; r < kRecords; ++r) {
                // Every byte holds the thread's number except the second, which holds the low byte
                // of the record's number: record 299 carries 43.
                Bytes record(kRecordSize, uint8_t(t));
                record[1] = uint8_t(r);
                p.sock.send(record.data(), kRecordSize);
            }
        });
    }
    for (std::thread& sender : senders)
        sender.join();
    // `received` is filled by the reader's thread and may be looked at only after this join.
    reader.join();
    ASSERT_EQ(received.size(), size_t(kThreads) * kRecords * kRecordSize);
    // The next record number expected from each thread. Threads may take turns in any order, but
    // the records of one thread must arrive in the order it sent them.
    std::vector<int> next(kThreads, 0);
    for (size_t offset = 0; offset < received.size(); offset += kRecordSize) {
        int t = received[offset];
        // Guards the index into `next`: if cipher text had been interleaved, the decrypted byte
        // could be any value up to 255.
        ASSERT_LT(t, kThreads);
        // The counter runs on to 300 and is cut to one byte, so it wraps after 255 just as the
        // sender's number does.
        EXPECT_EQ(received[offset + 1], uint8_t(next[t]++));
        EXPECT_EQ(received[offset + kRecordSize - 1], uint8_t(t));
    }
}
