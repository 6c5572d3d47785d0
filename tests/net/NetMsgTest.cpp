/*
 * Checks the message codec: how field values become bytes, how bytes become fields, and what is
 * refused on either side. A Message holds one slot for each field of a descriptor; Wire gives a
 * socket that encodes it with sendMsg() or decodes with recvMsg(), and a peer end where the test
 * reads or writes the raw bytes. Hand-made descriptors cover each field kind, and the real lookup
 * tables are then walked message by message. The last tests feed bad counts, cut messages and
 * stalls, and check the error and the state of the connection.
 */
#include "NetTestKit.h"
#include "TestClient.h"

#include "Debug/hsExceptions.h"
#include "pnAuthMessages.h"
#include "pnGameMessages.h"
#include "pnGateKeeperMessages.h"
#include "pnNetMsg.h"
#include "pnSocket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using kit::Bytes;
using kit::ByteWriter;
using kit::Message;

namespace {

const uint8_t kUuidTail[8] = { 8, 9, 10, 11, 12, 13, 14, 15 };
// Stored with the low byte first, the parts give the bytes 0 to 15 in order, so a part with
// swapped bytes would stand out.
const plUuid kUuid(0x03020100, 0x0504, 0x0706, kUuidTail);

// One field of every kind, in an order that puts a skipped field between
// counted data and fixed data.
const pnNetMsgField kEveryKindFields[] = {
    { kFieldInteger, 0, 1 },
    { kFieldInteger, 0, 2 },
    { kFieldInteger2, 0, 4 },
    { kFieldInteger, 3, 2 },
    { kFieldString, 64, 2 },
    { kFieldData, 16, 1 },
    { kFieldRawData, 4, 1 },
    { kFieldVarCount, 0, 2 },
    { kFieldVarData, 0, 0 },
    { kFieldIgnored, 5, 5 },
    { kFieldData2, 2, 1 },
    { kFieldRawData2, 1, 1 },
    { kFieldVarCount, 0, 1 },
    { kFieldVarData2, 0, 0 },
};
// The 14 must match the length of the field array; a field added above needs a slot in
// fillEveryKind() and its bytes in kEveryKindBytes as well.
const pnNetMsg kEveryKind = { 0x1234, "Test_EveryKind", 14, kEveryKindFields };
const pnNetMsg kNoFields = { 7, "Test_NoFields", 0, nullptr };

// Fills the slots by index, in the order of kEveryKindFields. Slots for fixed data and integer
// arrays already have buffers to copy into, while strings and counted data are set through the
// helpers.
void fillEveryKind(Message& m)
{
    m[0].fUint = 0xAB;
    m[1].fUint = 0x1234;
    m[2].fUint = 0xDEADBEEF;
    const uint16_t array[3] = { 1, 2, 0xFFFF };
    memcpy(m[3].fData, array, sizeof(array));
    m.setString(4, u"Hi\u00e9");
    m.setUuid(5, kUuid);
    memcpy(m[6].fData, "\xF0\xF1\xF2\xF3", 4);
    // Sets two slots: the count 2 in slot 7 and the buffer in slot 8. Two elements of 2 bytes make
    // the 4 bytes given.
    m.setData(7, 2, { 0xA1, 0xA2, 0xA3, 0xA4 });
    m[9].fUint = 0x55555555; // skipped: never encoded
    memcpy(m[10].fData, "\xC1\xC2", 2);
    memcpy(m[11].fData, "\xD1", 1);
    m.setData(12, 0, {});
}

// What fillEveryKind() must encode to, 58 bytes with the 2-byte id. Strings have a 16-bit count
// and counted data a 32-bit one, fixed data has none, and the skipped field leaves no gap before
// C1 C2. It is built from kUuid, so it has to stay below that definition, as globals of one file
// are initialised in order.
const Bytes kEveryKindBytes = ByteWriter()
                                  .u16(0x1234)
                                  .u8(0xAB)
                                  .u16(0x1234)
                                  .u32(0xDEADBEEF)
                                  .u16(1)
                                  .u16(2)
                                  .u16(0xFFFF)
                                  .wstr(u"Hi\u00e9")
                                  .uuid(kUuid)
                                  .bytes("\xF0\xF1\xF2\xF3", 4)
                                  .u32(2)
                                  .bytes("\xA1\xA2\xA3\xA4", 4)
                                  .bytes("\xC1\xC2", 2)
                                  .u8(0xD1)
                                  .u32(0);

// A plain socket on one end of a pair; the test holds the other end.
struct Wire {
    // The declaration order matters: pair makes the two ends, then sock takes the client's and
    // peer the server's.
    kit::SocketPair pair;
    pnSocket sock { pair.takeClient() };
    kit::ServerEnd peer { pair.server };
    Wire()
    {
        pair.server = -1; // owned by `peer`
        // Bounds the wait in recvMsg(), so that a decoder asking for too many bytes fails the test
        // and does not hang it.
        sock.setTimeout(kit::kWaitMs);
    }
};

// What the socket sent: the whole message is waiting once sendMsg returns.
Bytes sent(Wire& wire)
{
    return wire.peer.readAvailable();
}

// Writes raw bytes for the socket to decode as `msg` (the id already read).
msgparm_t* decode(Wire& wire, const pnNetMsg* msg, const Bytes& body)
{
    // The result is the caller's to free, with NCFreeMessage() and the same descriptor.
    EXPECT_TRUE(wire.peer.write(body));
    return wire.sock.recvMsg(msg);
}

} // namespace

TEST(NetMsgCodec, EncodesEveryFieldKind)
{
    Wire wire;
    Message m(&kEveryKind);
    fillEveryKind(m);
    // NCMessageSize() leaves out the id: 58 - 2 = 56.
    EXPECT_EQ(NCMessageSize(m.fields(), &kEveryKind), kEveryKindBytes.size() - 2);
    ASSERT_TRUE(wire.sock.sendMsg(m.fields(), &kEveryKind));
    EXPECT_EQ(kit::hex(sent(wire)), kit::hex(kEveryKindBytes));
}

TEST(NetMsgCodec, DecodesEveryFieldKind)
{
    Wire wire;
    // Decoding starts after the id, so the first two bytes are dropped.
    Bytes body(kEveryKindBytes.begin() + 2, kEveryKindBytes.end());
    msgparm_t* f = decode(wire, &kEveryKind, body);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f[0].fUint, 0xABu);
    EXPECT_EQ(f[1].fUint, 0x1234u);
    EXPECT_EQ(f[2].fUint, 0xDEADBEEFu);
    const uint16_t* array = static_cast<const uint16_t*>(f[3].fData);
    EXPECT_EQ(array[0], 1);
    EXPECT_EQ(array[2], 0xFFFF);
    EXPECT_EQ(std::u16string(f[4].fString), u"Hi\u00e9");
    EXPECT_EQ(NCGetUuid(f[5]), kUuid);
    EXPECT_EQ(memcmp(f[6].fData, "\xF0\xF1\xF2\xF3", 4), 0);
    EXPECT_EQ(f[7].fUint, 2u);
    EXPECT_EQ(memcmp(f[8].fData, "\xA1\xA2\xA3\xA4", 4), 0);
    EXPECT_EQ(f[9].fData, nullptr); // skipped kinds stay untouched
    EXPECT_EQ(memcmp(f[10].fData, "\xC1\xC2", 2), 0);
    EXPECT_EQ(memcmp(f[11].fData, "\xD1", 1), 0);
    EXPECT_EQ(f[12].fUint, 0u);
    // A count of zero gets no buffer, so a reader must look at the count before the pointer.
    EXPECT_EQ(f[13].fData, nullptr);
    EXPECT_TRUE(wire.sock.isConnected());
    NCFreeMessage(f, &kEveryKind);
}

TEST(NetMsgCodec, EdgeCasesOfTheByteForm)
{
    Wire wire;
    // No fields: the id alone.
    ASSERT_TRUE(wire.sock.sendMsg(nullptr, &kNoFields));
    // The id goes out as 16 bits with the low byte first.
    EXPECT_EQ(sent(wire), (Bytes { 7, 0 }));

    // An empty (or absent) string is a zero count; it decodes terminated.
    const pnNetMsg* ageList = GET_Cli2Auth(kCli2Auth_GetPublicAgeList);
    // Slot 1, the string, is left unset and so stands for the absent case.
    Message request(ageList);
    request[0].fUint = 1;
    ASSERT_TRUE(wire.sock.sendMsg(request.fields(), ageList));
    EXPECT_EQ(sent(wire), (Bytes { 41, 0, 1, 0, 0, 0, 0, 0 }));
    // A transaction id of 1 and a string count of 0. The decoded pointer is not null but leads to
    // a lone terminator, so callers can use it without a check.
    msgparm_t* f = decode(wire, ageList, { 1, 0, 0, 0, 0, 0 });
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f[1].fString, nullptr);
    EXPECT_EQ(f[1].fString[0], 0);
    NCFreeMessage(f, ageList);

    // A ping with no payload: a zero count and nothing after it.
    const pnNetMsg* ping = GET_Cli2Auth(kCli2Auth_PingRequest);
    Message pingMsg(ping);
    pingMsg[0].fUint = 1234;
    pingMsg[1].fUint = 7;
    ASSERT_TRUE(wire.sock.sendMsg(pingMsg.fields(), ping));
    EXPECT_EQ(kit::hex(sent(wire)), kit::hex(ByteWriter().u16(0).u32(1234).u32(7).u32(0)));
}

TEST(NetMsgCodec, EncodesTheLoginRequestLayout)
{
    Wire wire;
    const pnNetMsg* login = GET_Cli2Auth(kCli2Auth_AcctLoginRequest);
    Message m(login);
    m[0].fUint = 5;
    m[1].fUint = 0x01020304;
    m.setString(2, u"me");
    // Fixed data of 20 bytes goes out with no count in front, unlike the strings around it.
    memset(m[3].fData, 0x5A, 20);
    m.setString(4, u"tok");
    m.setString(5, u"win");
    ASSERT_TRUE(m.fields());
    ASSERT_TRUE(wire.sock.sendMsg(m.fields(), login));
    Bytes expected = ByteWriter()
                         .u16(3)
                         .u32(5)
                         .u32(0x01020304)
                         .wstr(u"me")
                         .fill(0x5A, 20)
                         .wstr(u"tok")
                         .wstr(u"win");
    EXPECT_EQ(kit::hex(sent(wire)), kit::hex(expected));
}

TEST(NetMsgCodec, AllocationFollowsTheFieldKinds)
{
    // Allocation gives zeroed buffers to the kinds whose size the descriptor fixes; the size of
    // strings and counted data is known only with the value, so they start out null.
    msgparm_t* f = NCAllocMessage(&kEveryKind);
    EXPECT_EQ(f[0].fUint, 0u);
    EXPECT_NE(f[3].fData, nullptr); // integer array
    EXPECT_EQ(f[4].fData, nullptr); // string: filled by the caller
    EXPECT_NE(f[5].fData, nullptr); // fixed data
    EXPECT_EQ(f[8].fData, nullptr); // variable data: filled by the caller
    const uint8_t* uuidBytes = static_cast<const uint8_t*>(f[5].fData);
    EXPECT_EQ(std::vector<uint8_t>(uuidBytes, uuidBytes + 16), std::vector<uint8_t>(16, 0));
    EXPECT_TRUE(NCGetUuid(f[5]).isNull());
    NCFreeMessage(f, &kEveryKind);
    // Freeing null is allowed, which spares callers a check after a failed receive.
    NCFreeMessage(nullptr, &kEveryKind);
    EXPECT_EQ(NCAllocMessage(nullptr), nullptr);

    // Integers of 3 and of 8 bytes are refused, as an array element and as a single value.
    const pnNetMsgField badArray[] = { { kFieldInteger, 2, 3 } };
    const pnNetMsgField badScalar[] = { { kFieldInteger, 0, 8 } };
    const pnNetMsg bad1 = { 1, "Test_BadArray", 1, badArray };
    const pnNetMsg bad2 = { 1, "Test_BadScalar", 1, badScalar };
    for (const pnNetMsg* bad : { &bad1, &bad2 }) {
        try {
            NCAllocMessage(bad);
            // Reached only if the allocation did not throw.
            ADD_FAILURE() << bad->fMsgName;
        } catch (const hsBadParamException& ex) {
            EXPECT_STREQ(ex.what(), "Bad variable size");
        }
    }
}

TEST(NetMsgTables, LookupsGiveTheirDescriptors)
{
    // Ids without a descriptor give null, whether they lie in a gap or beyond the table.
    EXPECT_EQ(GET_Cli2Auth(4), nullptr);
    EXPECT_EQ(GET_Cli2Auth(54), nullptr);
    EXPECT_EQ(GET_Cli2Auth(0x1001), nullptr);
    EXPECT_STREQ(GET_Cli2Auth(0x1000)->fMsgName, "Cli2Auth_AgeRequestEx");
    EXPECT_STREQ(GET_Auth2Cli(0x1000)->fMsgName, "Auth2Cli_AgeReplyEx");
    EXPECT_STREQ(GET_Cli2Auth(0)->fMsgName, "Cli2Auth_PingRequest");
    EXPECT_STREQ(GET_Auth2Cli(48)->fMsgName, "Auth2Cli_AcctExistsReply");
    EXPECT_EQ(GET_Auth2Cli(49), nullptr);
    // The extension id 0x1000 exists in the two auth tables and not here.
    EXPECT_EQ(GET_Cli2Game(0x1000), nullptr);
    EXPECT_STREQ(GET_Game2Cli(3)->fMsgName, "Game2Cli_GameMgrMsg");
    EXPECT_EQ(GET_Game2Cli(4), nullptr);
    EXPECT_STREQ(GET_GateKeeper2Cli(2)->fMsgName, "GateKeeper2Cli_AuthSrvIpAddressReply");
    EXPECT_EQ(GET_Cli2GateKeeper(3), nullptr);
}

namespace {

struct Table {
    const char* prefix;
    const pnNetMsg* (*lookup)(unsigned);
    // Counted by hand: a message added to a table has to be added here too, or
    // EveryDescriptorRoundTrips fails.
    unsigned messages; // with the extension message
};

const Table kTables[] = {
    { "Cli2Auth_", GET_Cli2Auth, 47 },
    { "Auth2Cli_", GET_Auth2Cli, 46 },
    { "Cli2Game_", GET_Cli2Game, 4 },
    { "Game2Cli_", GET_Game2Cli, 4 },
    { "Cli2GateKeeper_", GET_Cli2GateKeeper, 3 },
    { "GateKeeper2Cli_", GET_GateKeeper2Cli, 3 },
};

// A deterministic value for every slot of a message.
void fillAll(Message& m)
{
    const pnNetMsg* msg = m.descriptor();
    for (uint32_t i = 0; i < msg->fFieldCount; ++i) {
        const pnNetMsgField& field = msg->fFields[i];
        // Differs from slot to slot, so that two swapped fields would be noticed. Slot 0 gets
        // 0x9E3779B9 and slot 1, wrapped to 32 bits, 0x3C6EF372.
        uint32_t seed = 0x9E3779B9u * (i + 1);
        switch (field.fType) {
        case kFieldInteger:
            // Narrower integers keep just the bits they can carry, or the comparison after
            // decoding would fail: in slot 0 a 1-byte field gets 0xB9 and a 2-byte one 0x79B9.
            // Size 4 is handled apart because shifting a 32-bit value by 32 is undefined.
            if (field.fCount == 0)
                m[i].fUint = field.fSize == 4 ? seed : seed & ((1u << (8 * field.fSize)) - 1);
            else
                memset(m[i].fData, int(seed & 0xFF), field.fCount * field.fSize);
            break;
        case kFieldString:
            m.setString(i, u"field " + std::u16string(1, char16_t(u'A' + i)));
            break;
        case kFieldData:
        case kFieldRawData:
            memset(m[i].fData, int(seed >> 24), field.fCount * field.fSize);
            break;
        case kFieldVarCount:
            // Three elements, whatever their size. The buffer lands in the next slot, which the
            // extra ++i then steps over.
            m.setData(i, 3, Bytes(3 * field.fSize, uint8_t(seed)));
            ++i;
            break;
        default:
            // A kind without a case fails here, so a new one in the tables cannot go untested.
            // FAIL() returns from this function alone, not from the test.
            FAIL() << msg->fMsgName << " has field type " << field.fType;
        }
    }
}

} // namespace

TEST(NetMsgTables, EveryDescriptorRoundTrips)
{
    for (const Table& table : kTables) {
        unsigned found = 0;
        // Runs one past the extension id 0x1000; most ids in between have no descriptor and are
        // passed over.
        for (unsigned id = 0; id <= 0x1001; ++id) {
            const pnNetMsg* msg = table.lookup(id);
            if (!msg)
                continue;
            ++found;
            SCOPED_TRACE(msg->fMsgName);
            EXPECT_EQ(msg->fMsgId, id);
            // rfind() with position 0 looks at the start of the name alone, so 0 means that it has
            // the prefix.
            EXPECT_EQ(std::string(msg->fMsgName).rfind(table.prefix, 0), 0u);

            Wire wire;
            Message out(msg);
            fillAll(out);
            ASSERT_TRUE(wire.sock.sendMsg(out.fields(), msg));
            Bytes bytes = sent(wire);
            // NCMessageSize() and the encoder work out the length separately; the 2 is the id.
            ASSERT_EQ(bytes.size(), NCMessageSize(out.fields(), msg) + 2);
            EXPECT_EQ(bytes[0] | (bytes[1] << 8), int(id & 0xFFFF));

            msgparm_t* in = decode(wire, msg, Bytes(bytes.begin() + 2, bytes.end()));
            ASSERT_NE(in, nullptr);
            for (uint32_t i = 0; i < msg->fFieldCount; ++i) {
                const pnNetMsgField& field = msg->fFields[i];
                if (field.fType == kFieldString) {
                    EXPECT_EQ(std::u16string(in[i].fString), std::u16string(out[i].fString));
                } else if (field.fType == kFieldVarCount) {
                    // The count is compared first, then the three elements in the slot after it,
                    // which ++i skips.
                    EXPECT_EQ(in[i].fUint, out[i].fUint);
                    EXPECT_EQ(memcmp(in[i + 1].fData, out[i + 1].fData, 3 * field.fSize), 0);
                    ++i;
                } else if (field.fType == kFieldInteger && field.fCount == 0) {
                    EXPECT_EQ(in[i].fUint, out[i].fUint);
                } else {
                    // Left over are fixed data and integer arrays, whose length is count times
                    // size.
                    EXPECT_EQ(memcmp(in[i].fData, out[i].fData, field.fCount * field.fSize), 0);
                }
            }
            NCFreeMessage(in, msg);
        }
        // Catches a table that lost or gained an entry, which the loop by itself would pass over
        // in silence.
        EXPECT_EQ(found, table.messages) << table.prefix;
    }
}

// A peer's sizes are checked before anything is allocated or read for them.
TEST(NetMsgCodec, RefusesHostileCountsAndDropsTheConnection)
{
    // Each body stops right after the count and the peer stays open. A decoder that believed the
    // count would wait for data and report a timeout, not kNetErrBadServerData. In the last case
    // 2^31 units of 2 bytes make 2^32, which wraps to 0 in 32 bits and would look harmless.
    struct Case {
        const char* what;
        const pnNetMsg* msg;
        Bytes body;
    } cases[] = {
        { "count times element size overflows 32 bits", GET_Auth2Cli(kAuth2Cli_PublicAgeList),
            ByteWriter().u32(1).u32(0).u32(0xFFFFFFFF) },
        { "count just over the limit", GET_Auth2Cli(kAuth2Cli_FileDownloadChunk),
            ByteWriter().u32(1).u32(0).u32(0).u32(0).u32(kNetMaxVarDataSize + 1) },
        { "file list of 2^31 units", GET_Auth2Cli(kAuth2Cli_FileListReply),
            ByteWriter().u32(1).u32(0).u32(0x80000000u) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::LogCapture log;
        Wire wire;
        msgparm_t* f = decode(wire, c.msg, c.body);
        EXPECT_EQ(f, nullptr);
        EXPECT_FALSE(wire.sock.isConnected());
        EXPECT_EQ(wire.sock.lastError(), kNetErrBadServerData);
        EXPECT_TRUE(log.contains(c.msg->fMsgName)) << log.joined();
        // The peer sees the close too, so the socket was really shut and not just marked as lost.
        EXPECT_TRUE(wire.peer.waitForClose());
    }
}

TEST(NetMsgCodec, TruncatedMessagesEndTheConnection)
{
    const pnNetMsg* info = GET_Auth2Cli(kAuth2Cli_AcctPlayerInfo);
    const pnNetMsg* chunk = GET_Auth2Cli(kAuth2Cli_FileDownloadChunk);
    // The 16 MiB case uses the largest count that is still accepted, so it gets past the size
    // check and fails for want of data. One more, as in the test before, is refused outright.
    struct Case {
        const char* what;
        const pnNetMsg* msg;
        Bytes body;
    } cases[] = {
        { "ends inside an integer", info, ByteWriter().u32(1).u16(0) },
        { "ends inside a string", info, ByteWriter().u32(1).u32(2).u16(0xFFFF).u16('a') },
        { "ends before a string count", info, ByteWriter().u32(1).u32(2) },
        { "announces 16 MiB and sends 10 bytes", chunk,
            ByteWriter().u32(1).u32(0).u32(0).u32(0).u32(kNetMaxVarDataSize).fill(1, 10) },
        { "ends inside fixed data", GET_Auth2Cli(kAuth2Cli_ServerAddr),
            ByteWriter().u32(1).fill(0, 15) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::LogCapture log;
        Wire wire;
        ASSERT_TRUE(wire.peer.write(c.body));
        // Bytes written before the close can still be read, so the decoder gets all of the body
        // and then meets the end of the stream.
        wire.peer.close();
        EXPECT_EQ(wire.sock.recvMsg(c.msg), nullptr);
        EXPECT_FALSE(wire.sock.isConnected());
        EXPECT_EQ(wire.sock.lastError(), kNetErrDisconnected);
        EXPECT_TRUE(log.contains(std::string("Connection lost while reading ") + c.msg->fMsgName))
            << log.joined();
    }
}

TEST(NetMsgCodec, APeerThatStallsInsideAMessageTimesOut)
{
    kit::LogCapture log;
    Wire wire;
    // Replaces the long wait set by Wire, so that the stall is over quickly.
    wire.sock.setTimeout(100);
    const pnNetMsg* info = GET_Auth2Cli(kAuth2Cli_AcctPlayerInfo);
    // One integer arrives and the peer stays open, which gives kNetErrTimeout where a closed peer
    // gives kNetErrDisconnected. The connection is dropped because the half-read message leaves no
    // known place to go on from.
    ASSERT_TRUE(wire.peer.write(ByteWriter().u32(1)));
    EXPECT_EQ(wire.sock.recvMsg(info), nullptr);
    EXPECT_FALSE(wire.sock.isConnected());
    EXPECT_EQ(wire.sock.lastError(), kNetErrTimeout);
    EXPECT_TRUE(log.contains("Recv timed out after 100 ms")) << log.joined();
    EXPECT_TRUE(log.contains("Auth2Cli_AcctPlayerInfo")) << log.joined();
}

TEST(NetMsgCodec, RefusesToSendWhatTheWireCannotCarry)
{
    kit::LogCapture log;
    Wire wire;
    const pnNetMsg* traceback = GET_Cli2Auth(kCli2Auth_LogPythonTraceback);
    Message tooLong(traceback);
    // One unit more than the 16-bit count can express.
    tooLong.setString(0, std::u16string(65536, u'x'));
    EXPECT_FALSE(wire.sock.sendMsg(tooLong.fields(), traceback));
    EXPECT_TRUE(log.contains("Cannot send Cli2Auth_LogPythonTraceback: a string longer than 65535 "
                             "units"));

    Message longest(traceback);
    longest.setString(0, std::u16string(65535, u'x'));
    Bytes received;
    // The message takes 2 + 2 + 131070 bytes, which may be more than the socket buffers hold.
    // Something has to read while sendMsg() writes, or the send could block.
    kit::ScriptedServer reader([&] { received = wire.peer.read(2 + 2 + 2 * 65535); });
    EXPECT_TRUE(wire.sock.sendMsg(longest.fields(), traceback));
    // The reader fills received, so it must be joined before the test looks at it.
    reader.join();
    ASSERT_EQ(received.size(), 2u + 2 + 2 * 65535);
    // Id 43 and count 0xFFFF are the first bytes to arrive, so the refused message before them
    // left nothing on the wire.
    EXPECT_EQ(Bytes(received.begin(), received.begin() + 4), (Bytes { 43, 0, 0xFF, 0xFF }));

    const pnNetMsg* ping = GET_Cli2Auth(kCli2Auth_PingRequest);
    Message noBuffer(ping);
    noBuffer[2].fUint = 5; // five bytes announced, none given
    EXPECT_FALSE(wire.sock.sendMsg(noBuffer.fields(), ping));
    EXPECT_TRUE(log.contains("Cannot send Cli2Auth_PingRequest: counted data without a buffer"));
    // Null fields are refused here because the ping has fields; a message without any accepts
    // them.
    EXPECT_FALSE(wire.sock.sendMsg(nullptr, ping));
    EXPECT_FALSE(wire.sock.sendMsg(noBuffer.fields(), nullptr));
    EXPECT_EQ(wire.sock.recvMsg(nullptr), nullptr);
    // Refusals are the caller's error and leave the connection up, unlike bad data from the peer.
    EXPECT_TRUE(wire.sock.isConnected());
}
