/*
 * Runs the game and gate keeper clients against a scripted server end and checks encoded requests,
 * the dispatch of replies and what bad input does to the connection. A test sets the keys,
 * connects through ServerLink, writes replies and calls run(); the overridden callbacks turn them
 * into strings in events, in order of arrival. These messages carry an id but, unlike the file
 * client's frames, no overall size, so one that is not read to its exact end puts all that follows
 * out of step.
 */
#include "NetTestKit.h"
#include "ServerLink.h"

#include "Objects/plCreatable.h"
#include "ResManager/pdUnifiedTypeMap.h"
#include "ResManager/plResManager.h"
#include "Stream/hsRAMStream.h"
#include "pnGameClient.h"
#include "pnGateKeeperClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kit::Bytes;
using kit::ByteWriter;

namespace {

const short kNotifyMsg = 0x2E8; // a keyless message class

class RecordingGameClient : public pnGameClient {
public:
    RecordingGameClient(plResManager* mgr, bool deleteMsgs)
        : pnGameClient(mgr, deleteMsgs, false)
    {
    }
    ~RecordingGameClient() override
    {
        // The connection ends first, so that no callback adds to kept while its objects are being
        // deleted.
        disconnect();
        for (plCreatable* obj : kept)
            delete obj;
    }
    void onPingReply(unsigned value) override { events.push_back("ping " + std::to_string(value)); }
    void onJoinAgeReply(uint32_t trans, ENetError result) override
    {
        events.push_back("join " + std::to_string(trans) + " " + std::to_string(result));
    }
    void onPropagateMessage(plCreatable* msg) override
    {
        events.push_back("message " + std::to_string(msg->ClassIndex()));
        // Keeps the pointer, not a copy. A client built with deleteMsgs deletes the object itself,
        // so a test that sets the flag must let no message get here, or the destructor would
        // delete it a second time.
        kept.push_back(msg);
    }

    std::vector<std::string> events;
    std::vector<plCreatable*> kept; // owned when built without the delete flag
};

// A propagated record: the stored class number of `type` and a body.
Bytes record(short type, const Bytes& body)
{
    return ByteWriter()
        .u16(uint16_t(pdUnifiedTypeMap::MappedToPlasma(type, PlasmaVer::MOUL)))
        .bytes(body);
}

} // namespace

TEST(pnGameClient, JoinsWithItsUuidsAndMatchesTheReply)
{
    // Declared before the client that is given its address, and so destroyed after it.
    plResManager mgr;
    RecordingGameClient client(&mgr, true);
    kit::ServerLink<RecordingGameClient> link(client, 73);
    client.setClientInfo(1, 2, 3, kit::testUuid(0));
    client.setKeys(link.keys.keyX, link.keys.keyN, link.keys.littleEndian);
    // Both uuids travel in the connection header, so they must be set before connect().
    client.setJoinInfo(kit::testUuid(1), kit::testUuid(2));
    ASSERT_EQ(link.connect(), kNetSuccess);
    EXPECT_EQ(link.header.connType, 11);
    EXPECT_EQ(kit::hex(link.header.data),
        kit::hex(ByteWriter().uuid(kit::testUuid(1)).uuid(kit::testUuid(2))));

    uint32_t trans = client.sendJoinAgeRequest(7, kit::testUuid(3), 9);
    EXPECT_NE(trans, 0u);
    EXPECT_EQ(kit::hex(link.server.readAvailable()),
        kit::hex(ByteWriter().u16(1).u32(trans).u32(7).uuid(kit::testUuid(3)).u32(9)));
    // A game ping carries its value alone, without a transaction id.
    client.sendPingRequest(55);
    EXPECT_EQ(kit::hex(link.server.readAvailable()), kit::hex(ByteWriter().u16(0).u32(55)));

    kit::LogCapture log;
    // A game manager message is read whole and dropped; the ping after it
    // is still in step.
    link.server.write(ByteWriter().u16(3).u32(3).u8(1).u8(2).u8(3));
    // Answers with the id that the request returned; the callback has to report the same one.
    link.server.write(ByteWriter().u16(1).u32(trans).u32(0));
    link.server.write(ByteWriter().u16(0).u32(1234));
    client.run();
    EXPECT_TRUE(log.contains("Warning: Skipping GameMgrMsg")) << log.joined();
    EXPECT_EQ(client.events,
        (std::vector<std::string> { "join " + std::to_string(trans) + " 0", "ping 1234" }));
    EXPECT_TRUE(client.isConnected());
}

TEST(pnGameClient, PropagatedMessagesReadWriteAndRefuseBadRecords)
{
    plResManager mgr;
    RecordingGameClient client(&mgr, false);
    kit::ServerLink<RecordingGameClient> link(client, 73);
    client.setKeys(link.keys.keyX, link.keys.keyN, link.keys.littleEndian);
    ASSERT_EQ(link.connect(), kNetSuccess);

    // Two bytes of class number and five of body, 7 in all.
    Bytes good = record(kNotifyMsg, ByteWriter().u32(0xDEADBEEF).u8(7));
    Bytes unknown = ByteWriter().u16(0x7FF0).u32(1);
    // One byte, half of the 16-bit class number.
    Bytes truncated = ByteWriter().u8(0xE8);
    // The byte count stands in front of the record, so a record that cannot be understood can
    // still be passed over as a whole.
    auto propagate = [](const Bytes& data, uint32_t index) {
        return Bytes(ByteWriter().u16(2).u32(index).u32(uint32_t(data.size())).bytes(data));
    };
    kit::LogCapture log;
    link.server.write(propagate(unknown, 0x7FF0));
    link.server.write(propagate(truncated, 0x2E8));
    // Written last on purpose: it can arrive intact only if the two bad records before it were
    // consumed to their exact ends.
    link.server.write(propagate(good, uint32_t(kNotifyMsg)));
    client.run();
    EXPECT_TRUE(log.contains("Ignored propagated message [")) << log.joined();
    EXPECT_TRUE(log.contains("Error reading propagated message: ")) << log.joined();
    // 0x2E8 is 744, so the single event reads "message 744"; the bad records were logged and
    // caused no callback.
    ASSERT_EQ(client.events, std::vector<std::string> { "message " + std::to_string(kNotifyMsg) });
    EXPECT_TRUE(client.isConnected());

    // Without the delete flag the object is the application's; sending it
    // back gives the same record.
    client.propagateMessage(client.kept[0]);
    // On the way out the stored class number stands both in the index field and at the start of
    // the record.
    uint16_t stored = uint16_t(pdUnifiedTypeMap::MappedToPlasma(kNotifyMsg, PlasmaVer::MOUL));
    EXPECT_EQ(kit::hex(link.server.readAvailable()), kit::hex(propagate(good, stored)));

    // The manager's lock is free again after every read and write.
    ASSERT_TRUE(mgr.getMutex().try_lock());
    // The ASSERT above leaves the test if the lock was not taken, so this unlocks a mutex that is
    // held.
    mgr.getMutex().unlock();
}

TEST(pnGameClient, TruncatedOrUnknownRepliesEndTheConnectionWithoutACallback)
{
    for (bool unknownId : { false, true }) {
        SCOPED_TRACE(unknownId ? "unknown id" : "truncated propagate buffer");
        plResManager mgr;
        RecordingGameClient client(&mgr, true);
        kit::ServerLink<RecordingGameClient> link(client, 73);
        client.setKeys(link.keys.keyX, link.keys.keyN, link.keys.littleEndian);
        ASSERT_EQ(link.connect(), kNetSuccess);
        kit::LogCapture log;
        if (unknownId) {
            // With no descriptor for id 9 its length is unknown and the next message cannot be
            // found, so the client has to give up the connection. The server end stays open, which
            // makes the disconnect the client's own.
            link.server.write(ByteWriter().u16(9).u32(0));
        } else {
            // Announces 5000 bytes and sends 4. The close then ends the read at once, with no need
            // to wait for a timeout.
            link.server.write(ByteWriter().u16(2).u32(0x2E8).u32(5000).u32(1));
            link.server.close();
        }
        client.run();
        EXPECT_TRUE(client.events.empty());
        EXPECT_FALSE(client.isConnected());
        if (unknownId)
            EXPECT_TRUE(log.contains("Got invalid message ID (9)")) << log.joined();
        else
            EXPECT_TRUE(log.contains("Game2Cli_PropagateBuffer")) << log.joined();
    }
}

namespace {

// Puts the transaction id into each event, so that a reply reported under the wrong request gives
// a different string.
class RecordingGateKeeper : public pnGateKeeperClient {
public:
    RecordingGateKeeper()
        : pnGateKeeperClient(false)
    {
    }
    ~RecordingGateKeeper() override { disconnect(); }
    void onPingReply(uint32_t trans, unsigned value) override
    {
        events.push_back("ping " + std::to_string(trans) + " " + std::to_string(value));
    }
    void onFileSrvIpAddressReply(uint32_t trans, const plString& address) override
    {
        events.push_back("file " + std::to_string(trans) + " " + address.str());
    }
    void onAuthSrvIpAddressReply(uint32_t trans, const plString& address) override
    {
        events.push_back("auth " + std::to_string(trans) + " " + address.str());
    }
    std::vector<std::string> events;
};

} // namespace

TEST(pnGateKeeperClient, AsksForServerAddressesAndMatchesTheReplies)
{
    RecordingGateKeeper client;
    kit::ServerLink<RecordingGateKeeper> link(client, 4);
    client.setClientInfo(1, 2, 3, kit::testUuid(0));
    client.setKeys(link.keys.keyX, link.keys.keyN, link.keys.littleEndian);
    ASSERT_EQ(link.connect(), kNetSuccess);
    EXPECT_EQ(link.header.connType, 22);

    uint32_t ping = client.sendPingRequest(42);
    uint32_t file = client.sendFileSrvIpAddressRequest(1);
    uint32_t auth = client.sendAuthSrvIpAddressRequest();
    // The ping ends in a zero payload count; the file server request has one byte after its
    // transaction id, the other address request none.
    EXPECT_EQ(kit::hex(link.server.readAvailable()),
        kit::hex(
            ByteWriter().u16(0).u32(42).u32(ping).u32(0).u16(1).u32(file).u8(1).u16(2).u32(auth)));

    kit::LogCapture log;
    // The count of 2 is followed by two payload bytes. They are logged and read off, the ping is
    // still delivered, and the next reply starts at the right byte.
    link.server.write(ByteWriter().u16(0).u32(42).u32(ping).u32(2).u8(9).u8(9));
    link.server.write(ByteWriter().u16(1).u32(file).wstr(u"127.0.0.1"));
    link.server.write(ByteWriter().u16(2).u32(auth).wstr(u"auth.example"));
    client.run();
    EXPECT_TRUE(log.contains("Got non-zero payload")) << log.joined();
    EXPECT_EQ(client.events,
        (std::vector<std::string> { "ping " + std::to_string(ping) + " 42",
            "file " + std::to_string(file) + " 127.0.0.1",
            "auth " + std::to_string(auth) + " auth.example" }));
}

TEST(pnGateKeeperClient, DefaultCallbacksOnlyWarn)
{
    // The base class itself, so that its own callbacks run and not a recorder's.
    pnGateKeeperClient client(false);
    kit::ServerLink<pnGateKeeperClient> link(client, 4);
    client.setKeys(link.keys.keyX, link.keys.keyN, link.keys.littleEndian);
    ASSERT_EQ(link.connect(), kNetSuccess);
    kit::LogCapture log;
    // No request was made, yet the reply is dispatched: the message id picks the callback, and the
    // transaction id is not checked against open requests.
    link.server.write(ByteWriter().u16(1).u32(5).wstr(u"x"));
    client.run();
    EXPECT_TRUE(log.contains("Warning: Ignoring GateKeeper2Cli_FileSrvIpAddressReply"))
        << log.joined();
}
