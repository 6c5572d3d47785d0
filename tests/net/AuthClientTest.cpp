/*
 * Checks the auth client's wire format in both directions by linking it to a scripted server end
 * in the same process. For requests, a test calls a send method and compares the bytes that reach
 * the server with a hand-built message. For replies, it writes raw messages from the server end,
 * calls run() on the client, and compares the callbacks that fired, each noted as one line of
 * text. Malformed replies must reach no callback and must end the connection. A last test lets a
 * client with its own dispatching talk to a server over a real loopback socket.
 */
#include "NetTestKit.h"
#include "ServerLink.h"

#include "Objects/plCreatable.h"
#include "ResManager/pdUnifiedTypeMap.h"
#include "ResManager/plResManager.h"
#include "crypt/pnSha1.h"
#include "pnAuthClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using kit::Bytes;
using kit::ByteWriter;

namespace {

// Prints in decimal; an ENetError passed in shows up as its number.
std::string n(unsigned value)
{
    return std::to_string(value);
}

// Turns each callback into one line in events, so a test can compare the order and content of
// several replies at once. It passes false as the last base argument, and the tests then dispatch
// by calling run() themselves.
class RecordingAuthClient : public pnAuthClient {
public:
    RecordingAuthClient(plResManager* mgr, bool deleteMsgs = true)
        : pnAuthClient(mgr, deleteMsgs, false)
    {
    }
    ~RecordingAuthClient() override
    {
        // Disconnects while the overrides and their data still exist, and before the kept messages
        // are deleted.
        disconnect();
        for (plCreatable* obj : kept)
            delete obj;
    }

    void onPingReply(uint32_t trans, unsigned value) override
    {
        events.push_back("ping " + n(trans) + " " + n(value));
    }
    void onAcctLoginReply(uint32_t trans, ENetError result, const plUuid& uuid, unsigned a,
        unsigned b, const unsigned* four) override
    {
        // Takes the first and last of the four words, enough to show that the array arrived in
        // order and in full.
        events.push_back("login " + n(trans) + " " + n(result) + " " + uuid.toString().str() + " "
            + n(a) + " " + n(b) + " " + n(four[0]) + " " + n(four[3]));
    }
    void onAcctPlayerInfo(uint32_t trans, unsigned id, const plString& name, const plString& shape,
        unsigned explorer) override
    {
        events.push_back("player " + n(trans) + " " + n(id) + " " + name.str() + " " + shape.str()
            + " " + n(explorer));
    }
    void onAcctExistsReply(uint32_t trans, ENetError result, bool exists) override
    {
        // The flag travels as a single byte and arrives here as a bool.
        events.push_back("exists " + n(trans) + " " + n(result) + " " + (exists ? "yes" : "no"));
    }
    void onFileListReply(
        uint32_t trans, ENetError, unsigned count, const pnAuthFileItem* items) override
    {
        std::string line = "files " + n(trans) + " " + n(count);
        for (unsigned i = 0; i < count; ++i)
            line += " " + items[i].fName.str() + "=" + n(items[i].fSize);
        events.push_back(line);
    }
    void onFileDownloadChunk(uint32_t trans, ENetError, unsigned a, unsigned b, unsigned size,
        const unsigned char* bytes) override
    {
        // Collects what the client has already sent by the time this callback runs; that is how a
        // test can tell whether the acknowledgement came first.
        acksBeforeCallback = server ? server->readAvailable(50) : Bytes();
        // The chunk has no terminator, so the string is built from its size.
        events.push_back("chunk " + n(trans) + " " + n(a) + " " + n(b) + " "
            + std::string(reinterpret_cast<const char*>(bytes), size));
    }
    void onPublicAgeList(
        uint32_t trans, ENetError, unsigned count, const pnNetAgeInfo* ages) override
    {
        std::string line = "ages " + n(trans) + " " + n(count);
        // Picks the first and fourth texts and the fourth value. The fourth text is the long one
        // that the list test overfills.
        for (unsigned i = 0; i < count; ++i)
            line += " " + ages[i].fText1.str() + "/" + ages[i].fText4.str() + "/"
                + n(ages[i].fValue4);
        events.push_back(line);
    }
    void onScoreGetScoresReply(
        uint32_t trans, ENetError, unsigned count, const pnNetGameScore* scores) override
    {
        std::string line = "scores " + n(trans) + " " + n(count);
        for (unsigned i = 0; i < count; ++i)
            line += " " + n(scores[i].fValue1) + ":" + n(scores[i].fValue5) + ":"
                + scores[i].fText.str();
        events.push_back(line);
    }
    void onScoreGetRanksReply(
        uint32_t trans, ENetError, unsigned count, const pnNetGameRank* ranks) override
    {
        std::string line = "ranks " + n(trans) + " " + n(count);
        for (unsigned i = 0; i < count; ++i)
            line += " " + n(ranks[i].fValue1) + ":" + n(ranks[i].fValue2) + ":"
                + ranks[i].fText.str();
        events.push_back(line);
    }
    void onVaultNodeFetched(uint32_t trans, ENetError result, const pnVaultNode& node) override
    {
        // Fields are read from a valid node alone; a failed fetch delivers one that is not valid
        // and is noted as "empty".
        events.push_back("fetched " + n(trans) + " " + n(result) + " "
            + (node.isValid() ? n(node.getNodeIdx()) + " " + node.getString64(0).str() : "empty"));
    }
    void onVaultNodeRefsFetched(
        uint32_t trans, ENetError, unsigned count, const pnVaultNodeRef* refs) override
    {
        std::string line = "refs " + n(trans) + " " + n(count);
        for (unsigned i = 0; i < count; ++i)
            line += " " + n(refs[i].fFirst) + ">" + n(refs[i].fSecond) + "/" + n(refs[i].fFlag);
        events.push_back(line);
    }
    void onVaultNodeFindReply(
        uint32_t trans, ENetError, unsigned count, const unsigned* values) override
    {
        std::string line = "found " + n(trans) + " " + n(count);
        for (unsigned i = 0; i < count; ++i)
            line += " " + n(values[i]);
        events.push_back(line);
    }
    void onVaultNodeChanged(unsigned id, const plUuid& uuid) override
    {
        events.push_back("changed " + n(id) + " " + uuid.toString().str());
    }
    void onAgeReplyEx(uint32_t trans, ENetError result, unsigned a, const plUuid&, unsigned b,
        const plString& text) override
    {
        events.push_back(
            "ageEx " + n(trans) + " " + n(result) + " " + n(a) + " " + n(b) + " " + text.str());
    }
    void onPropagateMessage(plCreatable* msg) override
    {
        events.push_back("message " + n(unsigned(msg->ClassIndex())));
        // The message outlives the callback so that a test can send it back. The destructor
        // deletes it, so a test that receives messages must create the client with deleteMsgs set
        // to false.
        kept.push_back(msg);
    }

    std::vector<std::string> events;
    std::vector<plCreatable*> kept;
    // Not owned. AuthLink points it at its server end; while it is null, a chunk callback records
    // no acknowledgement bytes.
    kit::ServerEnd* server = nullptr;
    Bytes acksBeforeCallback;
};

// A connected client and server for one test. The member order matters: the client takes the
// address of mgr and the link takes the client, so they are built in that order and destroyed in
// reverse. The constructor leaves the link connected, ready for the test's first request.
struct AuthLink {
    explicit AuthLink(bool deleteMsgs = true)
        : client(&mgr, deleteMsgs)
        , link(client, 41)
    {
        // Client info and keys must be set before connect(): the connection header already carries
        // the 11, and the handshake needs the keys that match the server's.
        client.setClientInfo(11, 12, 13, kit::testUuid(0));
        client.setKeys(link.keys.keyX, link.keys.keyN, link.keys.littleEndian);
        client.server = &link.server;
        EXPECT_EQ(link.connect(), kNetSuccess);
    }
    plResManager mgr;
    RecordingAuthClient client;
    kit::ServerLink<RecordingAuthClient> link;
};

// Copies out the 20 bytes of a SHA-1 hash, so a test can place a digest in an expected message.
Bytes hashBytes(const pnSha1Hash& hash)
{
    Bytes out(20);
    hash.copyTo(out.data());
    return out;
}

} // namespace

TEST(pnAuthClient, PingAndLoginTravelAsTheServerExpects)
{
    AuthLink a;
    EXPECT_EQ(a.link.header.connType, 10);
    EXPECT_EQ(a.link.header.values[0], 11u);

    // The returned transaction number is also on the wire, which lets the server's answer be
    // matched to its request.
    uint32_t ping = a.client.sendPingRequest(1234);
    EXPECT_EQ(kit::hex(a.link.server.readAvailable()),
        kit::hex(ByteWriter().u16(0).u32(1234).u32(ping).u32(0)));

    // The 7 does not travel as a field: it goes into the digest together with the 8, which is sent
    // as well. The password likewise appears only inside the digest.
    uint32_t login = a.client.sendAcctLoginRequest(7, 8, "someone@example", "secret", "tok", "os");
    // Transaction numbers rise by one across different kinds of request.
    EXPECT_EQ(login, ping + 1);
    Bytes digest = hashBytes(NCLoginDigest("someone@example", "secret", 7, 8));
    EXPECT_EQ(kit::hex(a.link.server.readAvailable()),
        kit::hex(ByteWriter()
                     .u16(3)
                     .u32(login)
                     .u32(8)
                     .wstr(u"someone@example")
                     .bytes(digest)
                     .wstr(u"tok")
                     .wstr(u"os")));

    // All five replies are queued before run(), so that one call must split the stream into
    // messages and dispatch them in order of arrival.
    a.link.server.write(ByteWriter().u16(0).u32(1234).u32(ping).u32(0));
    a.link.server.write(ByteWriter()
                            .u16(4)
                            .u32(login)
                            .u32(0)
                            .uuid(kit::testUuid(5))
                            .u32(21)
                            .u32(22)
                            .u32(31)
                            .u32(32)
                            .u32(33)
                            .u32(34));
    a.link.server.write(ByteWriter().u16(6).u32(login).u32(99).wstr(u"Name").wstr(u"male").u32(1));
    // Numbers 5 and 6 belong to no request; the callbacks still fire and pass on the number that
    // the message carries.
    a.link.server.write(ByteWriter().u16(48).u32(5).u32(0).u8(1));
    a.link.server.write(ByteWriter()
                            .u16(0x1000)
                            .u32(6)
                            .u32(0)
                            .u32(2)
                            .uuid(kit::testUuid(1))
                            .u32(3)
                            .wstr(u"127.0.0.1"));
    a.client.run();
    EXPECT_EQ(a.client.events,
        (std::vector<std::string> { "ping " + n(ping) + " 1234",
            "login " + n(login) + " 0 " + kit::testUuid(5).toString().str() + " 21 22 31 34",
            "player " + n(login) + " 99 Name male 1", "exists 5 0 yes",
            "ageEx 6 0 2 3 127.0.0.1" }));
}

TEST(pnAuthClient, RequestsFillTheirFieldsInOrder)
{
    AuthLink a;
    pnVaultNode empty;
    // A node without fields is 8 bytes long: two mask words with no bit set.
    uint32_t t = a.client.sendVaultNodeCreate(empty);
    EXPECT_EQ(kit::hex(a.link.server.readAvailable()),
        kit::hex(ByteWriter().u16(25).u32(t).u32(8).u32(0).u32(0)));

    // The last argument travels second, right after the first UUID, and not in the order of the
    // parameters.
    t = a.client.sendVaultInitAgeRequest(
        kit::testUuid(1), "t1", "t2", "t3", "t4", 5, 6, kit::testUuid(2));
    EXPECT_EQ(kit::hex(a.link.server.readAvailable()),
        kit::hex(ByteWriter()
                     .u16(32)
                     .u32(t)
                     .uuid(kit::testUuid(1))
                     .uuid(kit::testUuid(2))
                     .wstr(u"t1")
                     .wstr(u"t2")
                     .wstr(u"t3")
                     .wstr(u"t4")
                     .u32(5)
                     .u32(6)));

    pnVaultNode node;
    node.setNodeType(2);
    // Setting the node type sets bit 0x80 in the first mask word and adds one value, so the length
    // is 8 + 4 = 12.
    t = a.client.sendVaultNodeSave(40, kit::testUuid(3), node);
    EXPECT_EQ(kit::hex(a.link.server.readAvailable()),
        kit::hex(ByteWriter()
                     .u16(27)
                     .u32(t)
                     .u32(40)
                     .uuid(kit::testUuid(3))
                     .u32(12)
                     .u32(0x80)
                     .u32(0)
                     .u32(2)));

    // Four requests are read back as one stream, so a stray or missing byte in one would shift
    // those after it. The 11 in the first comes from setClientInfo().
    a.client.sendClientRegisterRequest();
    a.client.sendLogClientDebuggerConnect();
    a.client.sendSetAgePublic(9, 1);
    a.client.sendVaultSetSeen(1, 2, 1);
    EXPECT_EQ(kit::hex(a.link.server.readAvailable()),
        kit::hex(ByteWriter()
                     .u16(1)
                     .u32(11)
                     .u16(45)
                     .u32(0)
                     .u16(42)
                     .u32(9)
                     .u8(1)
                     .u16(34)
                     .u32(1)
                     .u32(2)
                     .u8(1)));

    // Creating an account sends the plain password hash, without the two numbers that a login
    // mixes into its digest.
    t = a.client.sendAcctCreateRequest("acct", "pw", 1, 2);
    EXPECT_EQ(kit::hex(a.link.server.readAvailable()),
        kit::hex(ByteWriter()
                     .u16(7)
                     .u32(t)
                     .wstr(u"acct")
                     .bytes(hashBytes(NCHashPassword("acct", "pw")))
                     .u32(1)
                     .u32(2)));

    t = a.client.sendScoreGetRanks(1, 2, 3, "game", 4, 5, 6, 7);
    EXPECT_EQ(kit::hex(a.link.server.readAvailable()),
        kit::hex(
            ByteWriter().u16(52).u32(t).u32(1).u32(2).u32(3).wstr(u"game").u32(4).u32(5).u32(6).u32(
                7)));
}

TEST(pnAuthClient, ListRepliesBecomeRecords)
{
    AuthLink a;
    // Each entry is a zero-terminated name, the size as two 16-bit halves with the high one first,
    // and a zero. For "a" the size is 1 * 65536 + 2 = 65538, for "bc" it is 7. The "z" after the
    // empty name must not become a third entry.
    Bytes files = ByteWriter()
                      .u16('a')
                      .u16(0)
                      .u16(0x0001)
                      .u16(0x0002)
                      .u16(0)
                      .u16('b')
                      .u16('c')
                      .u16(0)
                      .u16(0)
                      .u16(7)
                      .u16(0)
                      .u16(0) // an empty name ends the list
                      .u16('z')
                      .u16(0);
    // The length of this list counts 16-bit units, not bytes: 28 bytes are sent as 14.
    a.link.server.write(
        ByteWriter().u16(36).u32(1).u32(0).u32(uint32_t(files.size() / 2)).bytes(files));

    pnNetAgeInfo age;
    age.fText1 = "Neighborhood";
    // Longer than its field, which holds 1024 units of two bytes; writing cuts the text to 1023
    // characters and a terminator.
    age.fText4 = std::string(1500, 'd');
    age.fValue4 = 77;
    Bytes ageBytes(pnNetAgeInfo::kWireSize, 0);
    age.write(ageBytes.data());
    EXPECT_EQ(ageBytes[400 + 2 * 1023], 0); // the long text keeps its terminator
    // An empty list is a valid reply and still reaches the callback, with a count of 0.
    a.link.server.write(ByteWriter().u16(40).u32(2).u32(0).u32(0));
    a.link.server.write(ByteWriter().u16(40).u32(3).u32(0).u32(1).bytes(ageBytes));

    // A score is five words, the byte length of its text, and the text with its terminator. "x"
    // therefore has length 4 and "yz" length 6; the second record can be found only if the first
    // length is honoured.
    Bytes scores = ByteWriter()
                       .u32(1)
                       .u32(2)
                       .u32(3)
                       .u32(4)
                       .u32(5)
                       .u32(4)
                       .u16('x')
                       .u16(0)
                       .u32(6)
                       .u32(7)
                       .u32(8)
                       .u32(9)
                       .u32(10)
                       .u32(6)
                       .u16('y')
                       .u16('z')
                       .u16(0);
    // Two sizes come before the data: the number of scores and the byte length of them all.
    a.link.server.write(
        ByteWriter().u16(43).u32(4).u32(0).u32(2).u32(uint32_t(scores.size())).bytes(scores));
    // Ranks follow the same pattern with two words ahead of the text length.
    Bytes ranks = ByteWriter().u32(1).u32(500).u32(4).u16('r').u16(0);
    a.link.server.write(
        ByteWriter().u16(47).u32(5).u32(0).u32(1).u32(uint32_t(ranks.size())).bytes(ranks));

    // A reference is three words and one flag byte, 13 bytes without padding, so the second starts
    // at an odd offset. The third word, 3 and 6 here, is not part of the event line.
    a.link.server.write(ByteWriter()
                            .u16(29)
                            .u32(6)
                            .u32(0)
                            .u32(2)
                            .u32(1)
                            .u32(2)
                            .u32(3)
                            .u8(1)
                            .u32(4)
                            .u32(5)
                            .u32(6)
                            .u8(0));
    a.link.server.write(ByteWriter().u16(29).u32(7).u32(0).u32(0));
    a.link.server.write(ByteWriter().u16(31).u32(8).u32(0).u32(2).u32(100).u32(200));
    // Message numbers are separate for each direction: 25 from the server announces a changed
    // node, while the client sends 25 to create one.
    a.link.server.write(ByteWriter().u16(25).u32(55).uuid(kit::testUuid(4)));
    a.client.run();
    std::string longText(1023, 'd');
    EXPECT_EQ(a.client.events,
        (std::vector<std::string> { "files 1 2 a=65538 bc=7", "ages 2 0",
            "ages 3 1 Neighborhood/" + longText + "/77", "scores 4 2 1:5:x 6:10:yz",
            "ranks 5 1 1:500:r", "refs 6 2 1>2/1 4>5/0", "refs 7 0", "found 8 2 100 200",
            "changed 55 " + kit::testUuid(4).toString().str() }));
}

TEST(pnAuthClient, FetchedNodesAndDownloadChunks)
{
    AuthLink a;
    pnVaultNode node;
    node.setNodeIdx(42);
    node.setString64(0, "Ab");
    // bufferSize() depends on the fields that are set, so it is asked after both setters.
    Bytes blob(node.bufferSize());
    node.write(blob.data(), unsigned(blob.size()));
    a.link.server.write(ByteWriter().u16(24).u32(1).u32(0).u32(uint32_t(blob.size())).bytes(blob));
    // The same node bytes with a result of 18, which is not success: the callback must get an
    // empty node even though the data would parse.
    a.link.server.write(ByteWriter().u16(24).u32(2).u32(18).u32(uint32_t(blob.size())).bytes(blob));
    // After the result come two words, then the chunk size, 2, and that many bytes.
    a.link.server.write(ByteWriter().u16(37).u32(3).u32(0).u32(100).u32(0).u32(2).u8('h').u8('i'));
    a.client.run();
    EXPECT_EQ(a.client.events,
        (std::vector<std::string> {
            "fetched 1 0 42 Ab", "fetched 2 18 empty", "chunk 3 100 0 hi" }));
    // The chunk is acknowledged before its callback.
    EXPECT_EQ(kit::hex(a.client.acksBeforeCallback), kit::hex(ByteWriter().u16(39).u32(3)));
}

TEST(pnAuthClient, ListsThatRunPastTheirDataAreRefused)
{
    // A reply that is framed correctly but whose list does not fit its data, with the log text
    // expected for it. In the first case the 28 bytes are all present, yet the text claims 400
    // where 4 remain. In the file case three units are announced, which ends the entry halfway
    // through its size. The huge counts must be refused before anything is read or allocated for
    // them.
    struct Case {
        const char* what;
        Bytes reply;
        const char* log;
    } cases[] = {
        { "score text past the data",
            ByteWriter()
                .u16(43)
                .u32(1)
                .u32(0)
                .u32(1)
                .u32(28)
                .u32(1)
                .u32(2)
                .u32(3)
                .u32(4)
                .u32(5)
                .u32(400)
                .u32(0),
            "Bad Auth2Cli_ScoreGetScoresReply from the server" },
        { "more scores than data", ByteWriter().u16(43).u32(1).u32(0).u32(0xFFFFFFFF).u32(0),
            "Bad Auth2Cli_ScoreGetScoresReply" },
        { "rank cut", ByteWriter().u16(47).u32(1).u32(0).u32(1).u32(6).u32(1).u16(2),
            "Bad Auth2Cli_ScoreGetRanksReply" },
        { "file entry cut", ByteWriter().u16(36).u32(1).u32(0).u32(3).u16('a').u16(0).u16(1),
            "Bad Auth2Cli_FileListReply" },
        { "age list larger than the limit", ByteWriter().u16(40).u32(1).u32(0).u32(0x01000000),
            "Auth2Cli_PublicAgeList" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new link for each case, because a refused reply closes the connection.
        AuthLink a;
        kit::LogCapture log;
        a.link.server.write(c.reply);
        a.client.run();
        // No callback may see part of a list, so a bad entry discards the whole reply.
        EXPECT_TRUE(a.client.events.empty());
        EXPECT_FALSE(a.client.isConnected());
        EXPECT_TRUE(log.contains(c.log)) << log.joined();
    }
}

TEST(pnAuthClient, PropagatedMessagesFollowTheDeleteFlag)
{
    // With false the client leaves received messages to the callback, which keeps them for the
    // second half of the test.
    AuthLink a(false);
    // The wire uses the class index of the MOUL numbering, which may differ from the internal
    // 0x2E8. The event below shows 0x2E8 again, so the client maps it back on arrival.
    short stored = pdUnifiedTypeMap::MappedToPlasma(0x2E8, PlasmaVer::MOUL);
    // A serialized message begins with its own 16-bit class index; the same index is also sent as
    // a 32-bit word ahead of the record.
    Bytes record = ByteWriter().u16(uint16_t(stored)).u32(5);
    kit::LogCapture log;
    // A class that the client cannot create is logged and skipped. The message after it still
    // arrives, so the connection stays up, unlike after a malformed list.
    a.link.server.write(ByteWriter().u16(38).u32(0x7FF0).u32(2).u16(0x7FF0));
    a.link.server.write(
        ByteWriter().u16(38).u32(uint32_t(stored)).u32(uint32_t(record.size())).bytes(record));
    a.client.run();
    EXPECT_TRUE(log.contains("Ignored propagated message [")) << log.joined();
    // Must stop the test on failure, because kept[0] is used next.
    ASSERT_EQ(a.client.events, std::vector<std::string> { "message " + n(0x2E8) });
    // Sending the object back must give the very bytes that it was read from; only the message
    // number changes, from 38 to 40.
    a.client.propagateMessage(a.client.kept[0]);
    EXPECT_EQ(kit::hex(a.link.server.readAvailable()),
        kit::hex(
            ByteWriter().u16(40).u32(uint32_t(stored)).u32(uint32_t(record.size())).bytes(record)));
}

TEST(pnAuthClient, DefaultCallbacksOnlyWarn)
{
    plResManager mgr;
    // Uses the class itself, with no overrides, so the replies reach the default callbacks.
    pnAuthClient client(&mgr, true, false);
    kit::ServerLink<pnAuthClient> link(client, 41);
    client.setKeys(link.keys.keyX, link.keys.keyN, link.keys.littleEndian);
    ASSERT_EQ(link.connect(), kNetSuccess);
    kit::LogCapture log;
    // Two replies in a row show that the first warning does not stop the dispatching.
    link.server.write(ByteWriter().u16(39).u32(1));
    link.server.write(ByteWriter().u16(32).u32(1).u32(0));
    client.run();
    EXPECT_TRUE(log.contains("Warning: Ignoring Auth2Cli_KickedOff")) << log.joined();
    EXPECT_TRUE(log.contains("Warning: Ignoring Auth2Cli_VaultSaveNodeReply")) << log.joined();
}

namespace {

// Passes true as the last base argument, so callbacks arrive without a call to run(), on a thread
// other than the test's. The reply is therefore handed over under a mutex, with a condition
// variable to wake the test.
class WaitingAuthClient : public pnAuthClient {
public:
    explicit WaitingAuthClient(plResManager* mgr)
        : pnAuthClient(mgr, true, true)
    {
    }
    // Disconnects before the mutex and the condition variable are destroyed, as a late callback
    // would still use them.
    ~WaitingAuthClient() override { disconnect(); }
    void onPingReply(uint32_t trans, unsigned value) override
    {
        std::lock_guard<std::mutex> guard(fLock);
        fTrans = trans;
        fValue = value;
        fChanged.notify_all();
    }
    // Waits until a ping reply has come or kWaitMs has passed. The predicate covers a reply that
    // arrives before the wait begins as well as a spurious wakeup. On a timeout it returns false
    // and both outputs are 0.
    bool waitForPing(uint32_t& trans, unsigned& value)
    {
        std::unique_lock<std::mutex> guard(fLock);
        // Number 0 stands for "no reply yet", so this works only for transactions whose number is
        // not 0.
        bool got = fChanged.wait_for(
            guard, std::chrono::milliseconds(kit::kWaitMs), [&] { return fTrans != 0; });
        trans = fTrans;
        value = fValue;
        return got;
    }

private:
    std::mutex fLock;
    std::condition_variable fChanged;
    uint32_t fTrans = 0;
    unsigned fValue = 0;
};

} // namespace

TEST(pnAuthClient, ThreadedClientTalksToALoopbackServer)
{
    kit::LoopbackListener listener;
    kit::TestKeys keys(41);
    // Stays false if the server leaves early at any step, so the final check covers its whole
    // script.
    std::atomic<bool> served { false };
    // Plays the server for one connection: accept, handshake, answer one ping, then wait for the
    // client to close.
    kit::ScriptedServer server([&] {
        int handle = listener.accept();
        if (handle < 0)
            return;
        kit::ServerEnd end(handle);
        if (!kit::serveHandshake(end, keys))
            return;
        // A ping is a 16-bit number and three 32-bit words: 2 + 3*4 = 14 bytes. Bytes 2 to 9 hold
        // the value and the transaction number, which the answer repeats.
        Bytes request = end.read(14);
        if (request.size() != 14)
            return;
        // Answer the ping with its own value and transaction id.
        end.write(ByteWriter().u16(0).bytes(request.data() + 2, 8).u32(0));
        served = end.waitForClose();
    });

    plResManager mgr;
    uint32_t sent = 0;
    {
        // The inner scope ends the client before server.join(). The server waits for the
        // connection to close, so joining it while the client is still connected would block.
        WaitingAuthClient client(&mgr);
        client.setKeys(keys.keyX, keys.keyN, keys.littleEndian);
        ASSERT_EQ(client.connect("127.0.0.1", short(listener.port())), kNetSuccess);
        sent = client.sendPingRequest(4321);
        uint32_t trans = 0;
        unsigned value = 0;
        ASSERT_TRUE(client.waitForPing(trans, value));
        EXPECT_EQ(trans, sent);
        EXPECT_EQ(value, 4321u);
        client.disconnect();
        EXPECT_FALSE(client.isConnected());
    }
    // The flag is final only once the server has ended, so it is read after the join.
    server.join();
    EXPECT_TRUE(served);
}
