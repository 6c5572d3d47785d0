/*
 * Runs the network client against a server played by the test kit and checks what goes over the
 * wire, what is logged and what state the client is left in. Most tests use Connection, which
 * joins client and server by a socket pair; polled clients dispatch replies inside run(), threaded
 * ones on a reader thread. The order is fixed: the server's handshake reply is written first, then
 * the client connects, then the server reads the header and finishes the key exchange. Only after
 * that can messages be exchanged. Tests with a blocking peer or reader use extra threads and wait
 * for recorded states instead of sleeping.
 */
#include "NetTestKit.h"
#include "TestClient.h"

#include "pnAuthMessages.h"
#include "pnClient.h"
#include "pnGameMessages.h"
#include "pnGateKeeperMessages.h"
#include "pnSocket.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

using kit::Bytes;
using kit::ByteWriter;
using kit::Message;
using kit::TestClient;

namespace {

const uint8_t kUuidTail[8] = { 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF };
// The sixteen bytes run from A0 to AF without repeats, so a dropped or swapped byte shows up in
// the hex comparison of headers.
const plUuid kClientUuid(0xA0A1A2A3, 0xA4A5, 0xA6A7, kUuidTail);

// The generator goes into the TestKeys that client and server share, so both sides work with the
// same value. Gatekeeper and file clients both take the default 4; for a file client it has no
// effect, as it makes no key exchange.
unsigned generatorOf(uint8_t connType)
{
    switch (connType) {
    case pnClient::kConnTypeCliToAuth:
        return 41;
    case pnClient::kConnTypeCliToGame:
        return 73;
    default:
        return 4;
    }
}

// A client of one kind on a socket pair with the kit's server on the other
// end, all on the test's thread: the server's replies are written before the
// client reads them.
struct Connection {
    explicit Connection(uint8_t connType = pnClient::kConnTypeCliToAuth,
        TestClient::Lookup replies = GET_Auth2Cli, bool threaded = false)
        : keys(generatorOf(connType))
        , client(connType, threaded, replies)
    {
        pair.server = -1; // owned by `server`
        client.setClientInfo(1, 2, 3, kClientUuid);
        client.useKeys(keys);
    }

    /// Connects and completes the server's side of the handshake.
    ENetError connect()
    {
        // Written before connect() because a polled client waits for this reply on the thread that
        // plays the server; in the other order the call would block with nobody left to answer.
        server.write(kit::seedReply());
        ENetError result = client.connect(pair.takeClient());
        if (result == kNetSuccess) {
            // The header comes first in the stream and has to be taken off before the key exchange
            // is read. EXPECT is used because a fatal gtest assertion cannot return from a
            // function with a result.
            EXPECT_TRUE(kit::readConnectHeader(server, header));
            EXPECT_TRUE(kit::acceptKeyExchange(server, keys));
        }
        return result;
    }

    /// Connects with `reply` as the server's answer to the client key.
    ENetError connectWithReply(const Bytes& reply)
    {
        server.write(reply);
        return client.connect(pair.takeClient());
    }

    // Declaration order matters: `server` is initialised from `pair`, and `client` is given `keys`
    // in the constructor body. Destruction runs backwards, so the client goes before the keys and
    // the server end.
    kit::SocketPair pair;
    kit::ServerEnd server { pair.server };
    kit::TestKeys keys;
    TestClient client;
    kit::ConnectHeader header;
};

// The bytes of a message as the codec encodes it.
Bytes encoded(Message& m)
{
    kit::SocketPair pair;
    pnSocket sock(pair.takeClient());
    kit::ServerEnd end(pair.server);
    // The ServerEnd owns the descriptor now; clearing it here keeps the pair from closing it a
    // second time.
    pair.server = -1;
    EXPECT_TRUE(sock.sendMsg(m.fields(), m.descriptor()));
    return end.readAvailable();
}

} // namespace

TEST(pnClient, ConnectHeadersHaveEachServersLayout)
{
    unsigned char uuid[16];
    kClientUuid.write(uuid);
    // Builds the expected header by hand, independently of the client's own builder. The fixed
    // part takes 1+2+4+4+4+16+4 = 35 bytes, and the last length counts its own four bytes: 16
    // bytes of data give a length of 20 and a header of 51.
    auto golden
        = [&](uint8_t type, uint32_t first, uint32_t second, uint32_t third, const Bytes& data) {
              return Bytes(ByteWriter()
                               .u8(type)
                               .u16(31)
                               .u32(first)
                               .u32(second)
                               .u32(third)
                               .bytes(uuid, 16)
                               .u32(uint32_t(data.size() + 4))
                               .bytes(data));
          };
    // Two different fill values make swapped halves visible. The 32 bytes give a length field of
    // 36 and a header of 67 bytes.
    Bytes joinData = ByteWriter().fill(0x11, 16).fill(0x22, 16);
    Bytes authHeader = golden(10, 1, 2, 3, Bytes(16, 0));
    Bytes gameHeader = golden(11, 1, 2, 3, joinData);
    Bytes gateHeader = golden(22, 1, 2, 3, Bytes(16, 0));
    // The file header carries 0 first and has only 8 bytes of data, hence a length of 12 and 43
    // bytes in total.
    Bytes fileHeader = golden(16, 0, 1, 2, Bytes(8, 0));
    EXPECT_EQ(authHeader.size(), 51u);
    EXPECT_EQ(gameHeader.size(), 67u);
    EXPECT_EQ(fileHeader.size(), 43u);
    // Checks the static builder directly; the loop below checks the same layout as a connecting
    // client sends it.
    EXPECT_EQ(pnClient::BuildConnectHeader(10, 1, 2, 3, kClientUuid, Bytes(16, 0).data(), 16),
        authHeader);

    struct Case {
        uint8_t type;
        // A reference, so the header variables above must outlive the table.
        const Bytes& expected;
    } cases[] = {
        { pnClient::kConnTypeCliToAuth, authHeader },
        { pnClient::kConnTypeCliToGame, gameHeader },
        { pnClient::kConnTypeCliToGateKeeper, gateHeader },
        { pnClient::kConnTypeCliToFile, fileHeader },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Connection conn(c.type);
        if (c.type == pnClient::kConnTypeCliToGame)
            conn.client.setHeaderData(joinData.data(), unsigned(joinData.size()));
        if (c.type == pnClient::kConnTypeCliToFile) {
            // Replaces the 1, 2, 3 set by the Connection constructor, so that the header starts
            // with 0. It has to happen before connect(), which sends the header.
            conn.client.setClientInfo(0, 1, 2, kClientUuid); // the file client's two values
            // No key exchange: connected once the header is out.
            ASSERT_EQ(conn.client.connect(conn.pair.takeClient()), kNetSuccess);
            ASSERT_TRUE(kit::readConnectHeader(conn.server, conn.header));
            EXPECT_TRUE(conn.client.isConnected());
        } else {
            ASSERT_EQ(conn.connect(), kNetSuccess);
        }
        EXPECT_EQ(kit::hex(conn.header.raw), kit::hex(c.expected));
    }
}

TEST(pnClient, KeyExchangeKeysBothDirectionsAndRepliesWaitForRun)
{
    for (bool littleEndian : { true, false }) {
        SCOPED_TRACE(littleEndian ? "little-endian keys" : "big-endian keys");
        Connection conn;
        conn.keys.setByteOrder(littleEndian);
        // The constructor has already handed the keys over, but in their initial byte order; they
        // are passed again after the order is changed and before the handshake uses them.
        conn.client.useKeys(conn.keys);
        uint32_t pingValue = 0, pingTrans = 0;
        conn.client.setCallback([&](TestClient&, const pnNetMsg*, msgparm_t* f) {
            pingValue = f[0].fUint;
            pingTrans = f[1].fUint;
        });
        ASSERT_EQ(conn.connect(), kNetSuccess);
        EXPECT_TRUE(conn.client.isConnected());

        // Message id 0 in two bytes, then three 32-bit values. The callback gets the first as f[0]
        // = 1234 and the second as f[1] = 77.
        ASSERT_TRUE(conn.server.write(ByteWriter().u16(0).u32(1234).u32(77).u32(0)));
        EXPECT_TRUE(conn.client.received().empty()); // polled: nothing runs until run()
        conn.client.run();
        ASSERT_EQ(conn.client.received(), std::vector<std::string> { "Auth2Cli_PingReply" });
        EXPECT_EQ(pingValue, 1234u);
        EXPECT_EQ(pingTrans, 77u);

        {
            // Created after the handshake and the first run(), so that waits made there do not
            // count against the run() under test.
            kit::BlockedWaits waits;
            conn.client.run(); // nothing waiting: returns without waiting for the server
            for (pnSocket::WaitKind kind :
                { pnSocket::kWaitForData, pnSocket::kWaitInRecv, pnSocket::kWaitInSend })
                EXPECT_FALSE(waits.waitFor(kind, 0)) << kind;
        }

        const pnNetMsg* ping = GET_Cli2Auth(kCli2Auth_PingRequest);
        Message request(ping);
        request[0].fUint = 99;
        request[1].fUint = 5;
        ASSERT_TRUE(conn.client.sendMessage(request.fields(), ping));
        // Fields 0 and 1 come out as 99 and 5, and the field the test never sets is sent as zero:
        // 2+4+4+4 = 14 bytes.
        EXPECT_EQ(kit::hex(conn.server.readAvailable()),
            kit::hex(ByteWriter().u16(0).u32(99).u32(5).u32(0)));
    }
}

TEST(pnClient, MessagesOfEveryTableTravelOverTheEncryptedConnection)
{
    // Each row pairs a connection type with the lookup that decodes replies from that server. The
    // three have to belong together, since the same id can mean a different message in another
    // table.
    struct Case {
        uint8_t type;
        TestClient::Lookup replies;
        const pnNetMsg* request;
        std::function<void(Message&)> fill;
        Bytes reply;
        const char* replyName;
    } cases[] = {
        { pnClient::kConnTypeCliToAuth, GET_Auth2Cli, GET_Cli2Auth(kCli2Auth_AcctLoginRequest),
            [](Message& m) {
                // Field 1 is left unset and field 4 is an empty string, so both an untouched value
                // and a string without characters pass through the codec.
                m[0].fUint = 1;
                m.setString(2, u"someone@example.com");
                memset(m[3].fData, 0x42, 20);
                m.setString(4, u"");
                m.setString(5, u"linux");
            },
            ByteWriter()
                .u16(kAuth2Cli_AcctLoginReply)
                .u32(1)
                .u32(0)
                .uuid(kClientUuid)
                .u32(5)
                .u32(6)
                .u32(7)
                .u32(8)
                .u32(9)
                .u32(10),
            "Auth2Cli_AcctLoginReply" },
        { pnClient::kConnTypeCliToGame, GET_Game2Cli, GET_Cli2Game(kCli2Game_JoinAgeRequest),
            [](Message& m) {
                m[0].fUint = 2;
                m[1].fUint = 0x1234;
                m.setUuid(2, kClientUuid);
                m[3].fUint = 9;
            },
            ByteWriter().u16(kGame2Cli_JoinAgeReply).u32(2).u32(0), "Game2Cli_JoinAgeReply" },
        { pnClient::kConnTypeCliToGateKeeper, GET_GateKeeper2Cli,
            GET_Cli2GateKeeper(kCli2GateKeeper_FileSrvIpAddressRequest),
            [](Message& m) {
                m[0].fUint = 3;
                m[1].fUint = 1;
            },
            ByteWriter().u16(kGateKeeper2Cli_FileSrvIpAddressReply).u32(3).wstr(u"10.0.0.7"),
            "GateKeeper2Cli_FileSrvIpAddressReply" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replyName);
        Connection conn(c.type, c.replies);
        ASSERT_EQ(conn.connect(), kNetSuccess);
        Message request(c.request);
        c.fill(request);
        ASSERT_TRUE(conn.client.sendMessage(request.fields(), c.request));
        // Equal bytes show that encryption changes nothing about the message: the server end
        // decrypts, while encoded() never encrypted.
        EXPECT_EQ(kit::hex(conn.server.readAvailable()), kit::hex(encoded(request)));

        std::u16string address;
        conn.client.setCallback([&](TestClient&, const pnNetMsg* msg, msgparm_t* f) {
            // Field 1 is a number in the auth and game replies and a string in the gatekeeper
            // reply. Checking the type first keeps a number from being read as a string pointer;
            // the assignment copies the text out before the callback returns.
            if (msg->fFields[1].fType == kFieldString)
                address = f[1].fString;
        });
        ASSERT_TRUE(conn.server.write(c.reply));
        conn.client.run();
        EXPECT_EQ(conn.client.received(), std::vector<std::string> { c.replyName });
        if (c.type == pnClient::kConnTypeCliToGateKeeper) {
            EXPECT_EQ(address, u"10.0.0.7");
        }
        EXPECT_TRUE(conn.client.isConnected());
    }
}

TEST(pnClient, ThreadedClientDispatchesOnItsReaderThreadOverLoopback)
{
    kit::LoopbackListener listener;
    kit::TestKeys keys(4);
    // Written by the server's thread and read by the test's thread, hence atomic.
    std::atomic<bool> requestSeen { false };
    kit::ConnectHeader header;
    kit::ScriptedServer server([&] {
        kit::ServerEnd end(listener.accept());
        // A failed handshake ends the script, which closes the connection, so the client gets an
        // error and is not left waiting.
        if (!kit::serveHandshake(end, keys, &header))
            return;
        end.write(ByteWriter().u16(kGateKeeper2Cli_AuthSrvIpAddressReply).u32(8).wstr(u"auth"));
        // Answer the client's request, then wait for it to go away.
        Bytes request = end.read(2 + 4);
        // The size is checked before indexing because a lost connection can give fewer than six
        // bytes. Byte 0 is the low byte of the little-endian id. The flag is set before the second
        // reply is written, so it is already visible once that reply has arrived.
        requestSeen = request.size() == 6 && request[0] == kCli2GateKeeper_AuthSrvIpAddressRequest;
        end.write(ByteWriter().u16(kGateKeeper2Cli_PingReply).u32(1).u32(2).u32(0));
        end.waitForClose();
    });

    TestClient client(pnClient::kConnTypeCliToGateKeeper, true, GET_GateKeeper2Cli);
    client.setClientInfo(1, 2, 3, kClientUuid);
    client.useKeys(keys);
    std::thread::id callbackThread;
    client.setCallback([&](TestClient&, const pnNetMsg*, msgparm_t*) {
        callbackThread = std::this_thread::get_id();
    });
    // The cast keeps the 16 bits of the port even when the number turns negative: 40000 becomes
    // -25536.
    ASSERT_EQ(client.connect("127.0.0.1", short(listener.port())), kNetSuccess);
    ASSERT_TRUE(client.waitForReplies(1));
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(header.connType, 22);

    const pnNetMsg* ask = GET_Cli2GateKeeper(kCli2GateKeeper_AuthSrvIpAddressRequest);
    Message request(ask);
    request[0].fUint = 8;
    ASSERT_TRUE(client.sendMessage(request.fields(), ask));
    ASSERT_TRUE(client.waitForReplies(2));
    EXPECT_TRUE(requestSeen);
    EXPECT_EQ(client.received()[1], "GateKeeper2Cli_PingReply");
    // Must come before server.join(): the script ends by waiting for the client to close, so
    // joining first would hang.
    client.disconnect();
    EXPECT_FALSE(client.isConnected());
    server.join();
}

TEST(pnClient, HandshakeFailuresReturnAnErrorAndLeaveNoConnection)
{
    // The second byte of a reply is its full length. A seed announces 9 bytes and an error 6, so
    // "short seed" delivers 5 of 9 and "short error code" 4 of 6. The junk reply has all its 9
    // bytes and fails on its type alone. A refusal with code 0 still has to end as an error.
    struct Case {
        const char* what;
        uint8_t type;
        Bytes reply;
        ENetError expected;
        const char* logLine;
    } cases[] = {
        { "refused with a code", pnClient::kConnTypeCliToAuth, kit::errorReply(20),
            kNetErrAuthenticationFailed, "Error connecting to Auth server: Authentication Failed" },
        { "game refusal", pnClient::kConnTypeCliToGame, kit::errorReply(47), kNetErrServerBusy,
            "Error connecting to Game server: Server Busy" },
        { "gatekeeper refusal", pnClient::kConnTypeCliToGateKeeper, kit::errorReply(9),
            kNetErrRemoteShutdown, "Error connecting to GateKeeper server: Remote Shutdown" },
        { "refused with code 0", pnClient::kConnTypeCliToAuth, kit::errorReply(0),
            kNetErrConnectFailed, "Error connecting to Auth server: refused with code 0" },
        { "junk reply type", pnClient::kConnTypeCliToAuth, ByteWriter().u8(7).u8(9).fill(0, 7),
            kNetErrConnectFailed, "Got junk response from server" },
        { "short seed", pnClient::kConnTypeCliToAuth, ByteWriter().u8(1).u8(9).fill(1, 3),
            kNetErrConnectFailed, "Error negotiating Auth connection" },
        { "short error code", pnClient::kConnTypeCliToGame, ByteWriter().u8(2).u8(6).u16(20),
            kNetErrConnectFailed, "Error negotiating Game connection" },
        { "reply type only", pnClient::kConnTypeCliToGateKeeper, ByteWriter().u8(1),
            kNetErrConnectFailed, "Error negotiating GateKeeper connection" },
        { "no reply", pnClient::kConnTypeCliToAuth, Bytes(), kNetErrConnectFailed,
            "Error negotiating Auth connection" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the connection so that it is still capturing while the client is
        // destroyed.
        kit::LogCapture log;
        Connection conn(c.type);
        conn.server.write(c.reply);
        // Only the sending direction is closed. The client reads the bytes already queued and then
        // the end of the stream, so a short reply fails at once, while the server can still read
        // what the client sends.
        ASSERT_TRUE(::shutdown(conn.server.handle(), SHUT_WR) == 0); // then nothing more
        EXPECT_EQ(conn.client.connect(conn.pair.takeClient()), c.expected);
        EXPECT_TRUE(log.contains(c.logLine)) << log.joined();
        EXPECT_FALSE(conn.client.isConnected());
        EXPECT_TRUE(conn.server.waitForClose()); // the client's end was closed
        // After a failed connect both calls have to be harmless, with no connection for them to
        // work on.
        conn.client.run();
        conn.client.disconnect();
    }
}

TEST(pnClient, APeerThatClosesMidHandshakeFailsTheConnect)
{
    kit::LogCapture log;
    Connection conn;
    kit::ScriptedServer server([&] {
        kit::ConnectHeader header;
        // Reading the header first places the close in the middle of the handshake, after the
        // client has begun to send. That needs a second thread, as connect() is still running on
        // this one.
        kit::readConnectHeader(conn.server, header);
        conn.server.close(); // right after the header
    });
    EXPECT_EQ(conn.client.connect(conn.pair.takeClient()), kNetErrConnectFailed);
    // The script uses `conn` by reference, so it has to be finished before the test goes on to
    // look at the client and leaves.
    server.join();
    EXPECT_TRUE(log.contains("Error negotiating Auth connection")) << log.joined();
    EXPECT_FALSE(conn.client.isConnected());
}

TEST(pnClient, ConnectNeedsKeysAndAReachableServer)
{
    {
        kit::LogCapture log;
        // Built directly because a Connection always sets keys in its constructor.
        TestClient client(pnClient::kConnTypeCliToAuth, false, GET_Auth2Cli);
        kit::SocketPair pair;
        kit::ServerEnd server(pair.server);
        pair.server = -1;
        EXPECT_EQ(client.connect(pair.takeClient()), kNetErrConnectFailed);
        EXPECT_TRUE(log.contains("Error establishing Auth connection: no server keys set"));
        EXPECT_TRUE(server.waitForClose()); // nothing sent, the adopted end closed
        EXPECT_FALSE(client.isConnected());
    }
    unsigned short refusedPort;
    {
        kit::LoopbackListener listener;
        // Only the number is kept. The listener is destroyed at the end of the block, so nothing
        // accepts on that port and the connect is refused.
        refusedPort = listener.port();
    }
    kit::LogCapture log;
    Connection conn;
    EXPECT_EQ(conn.client.connect("127.0.0.1", short(refusedPort)), kNetErrConnectFailed);
    EXPECT_TRUE(log.contains("Error connecting to auth server")) << log.joined();
    EXPECT_FALSE(conn.client.isConnected());
}

TEST(pnClient, HostileRepliesDropTheConnectionWithoutACallback)
{
    // Rows without `closeAfter` must be rejected on their content while the server is still
    // connected. The other two are merely incomplete: without the close, run() would wait for the
    // rest. 0x1001 is the 4097 in the log line, and 0xFFFFFFFF elements of more than one byte each
    // exceed a 32-bit size.
    struct Case {
        const char* what;
        Bytes reply;
        bool closeAfter;
        const char* logLine;
    } cases[] = {
        { "unknown id", ByteWriter().u16(49).u32(0), false, "Got invalid message ID (49)" },
        { "extension id of the other direction", ByteWriter().u16(0x1001), false,
            "Got invalid message ID (4097)" },
        { "huge element count",
            ByteWriter().u16(kAuth2Cli_PublicAgeList).u32(1).u32(0).u32(1 << 20), false,
            "Auth2Cli_PublicAgeList" },
        { "overflowing product",
            ByteWriter().u16(kAuth2Cli_VaultNodeRefsFetched).u32(1).u32(0).u32(0xFFFFFFFF), false,
            "Auth2Cli_VaultNodeRefsFetched" },
        { "truncated message", ByteWriter().u16(kAuth2Cli_AcctPlayerInfo).u32(1).u32(2).u16(40),
            true, "Connection lost while reading Auth2Cli_AcctPlayerInfo" },
        { "half an id", ByteWriter().u8(0), true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::LogCapture log;
        Connection conn;
        ASSERT_EQ(conn.connect(), kNetSuccess);
        ASSERT_TRUE(conn.server.write(c.reply));
        if (c.closeAfter)
            ::shutdown(conn.server.handle(), SHUT_WR);
        conn.client.run();
        EXPECT_TRUE(conn.client.received().empty());
        EXPECT_FALSE(conn.client.isConnected());
        if (*c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine)) << log.joined();
        }
        // For rows where the server stayed open, this shows that the client itself closed its end.
        EXPECT_TRUE(conn.server.waitForClose());
        conn.client.run(); // nothing left to do
    }
}

TEST(pnClient, AnExceptionInACallbackEndsOnlyTheConnection)
{
    for (bool threaded : { false, true }) {
        SCOPED_TRACE(threaded ? "threaded" : "polled");
        kit::LogCapture log;
        Connection conn(pnClient::kConnTypeCliToAuth, GET_Auth2Cli, threaded);
        // The exception must be caught inside the client: in polled mode it would otherwise leave
        // run() and fail the test, and in threaded mode it would leave the thread and terminate
        // the process.
        conn.client.setCallback([](TestClient&, const pnNetMsg*, msgparm_t*) {
            throw std::runtime_error("callback failed");
        });
        ASSERT_EQ(conn.connect(), kNetSuccess);
        ASSERT_TRUE(conn.server.write(ByteWriter().u16(kAuth2Cli_KickedOff).u32(1)));
        conn.client.run();
        // The client marks itself disconnected before its end shuts down.
        EXPECT_TRUE(conn.server.waitForClose());
        EXPECT_FALSE(conn.client.isConnected());
        EXPECT_TRUE(log.contains("Dropping the connection after an error while reading: callback "
                                 "failed"))
            << log.joined();
    }
}

TEST(pnClient, DisconnectFromInsideACallbackDoesNotDeadlock)
{
    for (bool threaded : { false, true }) {
        SCOPED_TRACE(threaded ? "threaded" : "polled");
        Connection conn(pnClient::kConnTypeCliToAuth, GET_Auth2Cli, threaded);
        // Atomic because in the threaded round the callback runs on the reader thread while the
        // test reads the count.
        std::atomic<int> calls { 0 };
        conn.client.setCallback([&](TestClient& client, const pnNetMsg*, msgparm_t*) {
            ++calls;
            client.disconnect();
            EXPECT_FALSE(client.isConnected());
            client.run(); // neither re-enters the dispatcher nor releases what is in use
            // A connect from inside a callback is refused, since the old connection is still in
            // use further up the stack.
            EXPECT_EQ(client.connect(-1), kNetErrConnectFailed);
        });
        ASSERT_EQ(conn.connect(), kNetSuccess);
        // Two messages: the second is never dispatched.
        ASSERT_TRUE(conn.server.write(
            ByteWriter().u16(kAuth2Cli_KickedOff).u32(1).u16(kAuth2Cli_KickedOff).u32(2)));
        conn.client.run();
        EXPECT_TRUE(conn.server.waitForClose());
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(conn.client.isConnected());
        conn.client.disconnect(); // releases the connection's objects
        EXPECT_EQ(calls, 1);
    }
}

TEST(pnClient, DisconnectWakesTheReaderWhereverItWaitsAndLogsNothing)
{
    // The second row sends the id and only two bytes of the first 32-bit field, so the reader
    // blocks inside a message and dispatches nothing.
    struct Case {
        const char* what;
        Bytes sent; // by the server before the disconnect
        size_t replies; // dispatched before the reader waits again
        pnSocket::WaitKind wait;
    } cases[] = {
        { "between messages", ByteWriter().u16(kAuth2Cli_KickedOff).u32(1), 1,
            pnSocket::kWaitForData },
        { "inside a message", ByteWriter().u16(kAuth2Cli_AcctPlayerInfo).u16(0), 0,
            pnSocket::kWaitInRecv },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::BlockedWaits waits;
        kit::LogCapture log;
        Connection conn(pnClient::kConnTypeCliToAuth, GET_Auth2Cli, true);
        conn.client.setTimeout(120000); // a missed wake-up shows as minutes
        ASSERT_EQ(conn.connect(), kNetSuccess);
        // Reset on the reader thread inside the callback: the next wait
        // noted is the one after the dispatch.
        conn.client.setCallback([&](TestClient&, const pnNetMsg*, msgparm_t*) { waits.reset(); });
        // Forgets the waits of the handshake, which could otherwise be taken for the one the test
        // is looking for.
        waits.reset();
        ASSERT_TRUE(conn.server.write(c.sent));
        // With 0 expected replies this has nothing to wait for; the next line then does the
        // synchronising.
        ASSERT_TRUE(conn.client.waitForReplies(c.replies));
        ASSERT_TRUE(waits.waitFor(c.wait)); // the reader is blocked now

        auto start = std::chrono::steady_clock::now();
        conn.client.disconnect();
        // The bound lies well below the timeout of 120000 ms, so a disconnect that merely sat out
        // the timeout would fail here, while a slow machine still passes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_FALSE(conn.client.isConnected());
        EXPECT_TRUE(conn.server.waitForClose());
        EXPECT_EQ(conn.client.received().size(), c.replies);
        // The owner asked for the end: the cut-short read is no error.
        EXPECT_TRUE(log.errors().empty()) << log.joined();
    }
}

TEST(pnClient, DisconnectWakesASenderBlockedOnAFullConnection)
{
    kit::BlockedWaits waits;
    kit::LogCapture log;
    Connection conn(pnClient::kConnTypeCliToAuth, GET_Auth2Cli, true);
    conn.client.setTimeout(120000);
    ASSERT_EQ(conn.connect(), kNetSuccess); // the server never reads again
    const pnNetMsg* traceback = GET_Cli2Auth(kCli2Auth_LogPythonTraceback);
    Message big(traceback);
    // 65535 characters of two bytes make about 131 kB per message. As nobody reads, a few of them
    // fill the socket buffers and the next send blocks.
    big.setString(0, std::u16string(65535, u'x'));
    std::atomic<bool> sendFailed { false };
    std::thread sender([&] {
        // The loop stops at the first failure, because a further attempt would log that the client
        // is not connected and break the check for an empty error log. The limit of 1000 ends the
        // thread even if no send fails.
        for (int i = 0; i < 1000 && !sendFailed; ++i)
            sendFailed = !conn.client.sendMessage(big.fields(), traceback);
    });
    // EXPECT, not ASSERT: returning here would destroy a thread that is still joinable, which
    // terminates the process.
    EXPECT_TRUE(waits.waitFor(pnSocket::kWaitInSend)); // the sender is blocked now
    auto start = std::chrono::steady_clock::now();
    conn.client.disconnect();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    sender.join();
    EXPECT_TRUE(sendFailed);
    EXPECT_TRUE(log.errors().empty()) << log.joined();
}

TEST(pnClient, SendingWhileNotConnectedIsAnError)
{
    kit::LogCapture log;
    Connection conn;
    const pnNetMsg* ping = GET_Cli2Auth(kCli2Auth_PingRequest);
    Message request(ping);
    EXPECT_FALSE(conn.client.sendMessage(request.fields(), ping));
    EXPECT_TRUE(log.contains("Cannot send Cli2Auth_PingRequest: not connected"));
    EXPECT_FALSE(conn.client.sendRaw("x", 1));
    conn.client.run(); // never connected: nothing happens
    // Disconnecting a client that never connected must not spoil it: the same object connects
    // successfully below.
    conn.client.disconnect();

    ASSERT_EQ(conn.connect(), kNetSuccess);
    conn.server.close();
    // A polled client has no reader thread, so the close goes unnoticed until run() looks at the
    // socket.
    conn.client.run(); // notices the close
    EXPECT_FALSE(conn.client.isConnected());
    EXPECT_FALSE(conn.client.sendMessage(request.fields(), ping));
}

TEST(pnClient, ConnectingAgainReplacesTheOldConnection)
{
    Connection first(pnClient::kConnTypeCliToAuth, GET_Auth2Cli, true);
    ASSERT_EQ(first.connect(), kNetSuccess);

    kit::SocketPair second;
    kit::ServerEnd secondServer(second.server);
    second.server = -1;
    // As in Connection::connect(), the reply must be queued before the client connects, since this
    // thread also plays the second server.
    secondServer.write(kit::seedReply());
    ASSERT_EQ(first.client.connect(second.takeClient()), kNetSuccess);
    EXPECT_TRUE(first.server.waitForClose()); // the old connection (and its reader) ended
    kit::ConnectHeader header;
    ASSERT_TRUE(kit::readConnectHeader(secondServer, header));
    // The client keeps its keys across connections, so the new server end has to use those of
    // `first`.
    ASSERT_TRUE(kit::acceptKeyExchange(secondServer, first.keys));
    ASSERT_TRUE(secondServer.write(ByteWriter().u16(kAuth2Cli_KickedOff).u32(3)));
    // The first connection never delivered a message, so the one counted here came over the
    // second.
    EXPECT_TRUE(first.client.waitForReplies(1));
}

TEST(pnClient, TransactionIdsComeFromOneProcessWideCounter)
{
    // A fresh process, so that its first id is the first of the process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TestClient auth(pnClient::kConnTypeCliToAuth, false, GET_Auth2Cli);
        TestClient game(pnClient::kConnTypeCliToGame, false, GET_Game2Cli);
        // && evaluates from left to right, which fixes the order of the calls. Two clients of
        // different kinds get 1, 2 and 3, so the counter is not kept per client or per kind.
        bool ok = auth.nextTransId() == 1 && game.nextTransId() == 2 && auth.nextTransId() == 3;
        // _exit skips exit handlers and destructors, so the child cannot go on as a second test
        // run. It reports through its exit status, because gtest failures recorded in the child
        // would not reach the parent.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended normally, so that is tested first; a
    // crash counts as a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The parent draws its ids after the fork, because the child starts with a copy of the
    // parent's counter and expects 1.
    TestClient a(pnClient::kConnTypeCliToAuth, false, GET_Auth2Cli);
    uint32_t before = a.nextTransId();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i)
                a.nextTransId();
        });
    for (std::thread& thread : threads)
        thread.join();
    // Four threads draw 1000 ids each, so the next is 4001 after `before`: if that was 1, this is
    // 4002. An increment lost between threads would give a smaller number.
    EXPECT_EQ(a.nextTransId(), before + 4001);
}
