/*
 * Drives a file client against a scripted server end and checks the bytes that go each way.
 * FileLink connects the two; a test then writes framed replies, calls run() to have them
 * dispatched, and compares the lines that the callbacks of RecordingFileClient left in events.
 * Requests and acknowledgements are read back from the server end as raw bytes. Replies have to be
 * written before run(), since the callbacks happen inside that call.
 */
#include "NetTestKit.h"
#include "ServerLink.h"

#include "pnFileClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit::Bytes;
using kit::ByteWriter;

namespace {

class RecordingFileClient : public pnFileClient {
public:
    RecordingFileClient()
        : pnFileClient(false)
    {
    }
    // Disconnects while the recorder's own members and overrides still exist; after this body a
    // virtual call would reach the base class version.
    ~RecordingFileClient() override { disconnect(); }

    void onPingReply(unsigned value) override { events.push_back("ping " + std::to_string(value)); }
    void onBuildIdReply(uint32_t trans, ENetError result, unsigned build) override
    {
        events.push_back("build " + std::to_string(trans) + " " + std::to_string(result) + " "
            + std::to_string(build));
    }
    void onBuildIdUpdate(unsigned build) override
    {
        events.push_back("update " + std::to_string(build));
    }
    void onManifestReply(uint32_t trans, ENetError result, unsigned value, unsigned count,
        const pnFileManifest* entries) override
    {
        events.push_back("manifest " + std::to_string(trans) + " " + std::to_string(result) + " "
            + std::to_string(value) + " " + std::to_string(count));
        // A reply with count 0 leaves the stored manifest alone, so the entries of the one before
        // it can still be checked.
        if (count)
            manifest.assign(entries, entries + count);
    }
    void onFileDownloadReply(uint32_t trans, ENetError, unsigned value, unsigned fourth,
        unsigned fifth, const unsigned char* data) override
    {
        events.push_back("download " + std::to_string(trans) + " " + std::to_string(value) + " "
            + std::to_string(fourth) + " "
            + std::string(reinterpret_cast<const char*>(data), fifth));
        // Reads the server end from within the callback. An acknowledgement sent too early would
        // turn up here, and would then be missing from the test's later read.
        acksBeforeCallback = server ? server->readAvailable(50) : Bytes();
    }

    std::vector<std::string> events;
    std::vector<pnFileManifest> manifest;
    kit::ServerEnd* server = nullptr;
    Bytes acksBeforeCallback;
};

struct FileLink {
    FileLink()
        : link(client, 0)
    {
        // The connection header carries the 5 and the 6, so they are set before connect().
        client.setClientInfo(5, 6, kit::testUuid(0));
        client.server = &link.server;
        // EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(link.connect(), kNetSuccess);
    }
    // Declared before link: members are built in this order, and link's constructor is given the
    // client.
    RecordingFileClient client;
    kit::ServerLink<RecordingFileClient> link;
};

Bytes frame(uint32_t id, const Bytes& body)
{
    // The size counts itself and the id, 8 bytes, on top of the body: a ping with a 4-byte body
    // gives 12.
    return ByteWriter().u32(uint32_t(body.size() + 8)).u32(id).bytes(body);
}

pnFileManifest entry(const char* text1, const char* text2, uint32_t base)
{
    pnFileManifest e;
    e.fText1 = text1;
    e.fText2 = text2;
    e.fHash1.fromHex("00112233445566778899aabbccddeeff");
    e.fHash2.fromHex("ffeeddccbbaa99887766554433221100");
    // Base 3 gives 0x10005, whose halves 1 and 5 differ, so swapped units would show.
    e.fValue1 = base + 0x10002;
    e.fValue2 = base;
    e.fValue3 = 0xFFFFFFFF;
    return e;
}

Bytes unitsOf(const std::vector<pnFileManifest>& entries)
{
    std::vector<unsigned short> units;
    for (const pnFileManifest& e : entries) {
        size_t at = units.size();
        // Grows first and takes data() afterwards, because resize() may move the buffer. write()
        // returns the position after its last unit, which has to be the new end.
        units.resize(at + e.calcSize());
        EXPECT_EQ(e.write(units.data() + at), units.data() + units.size());
    }
    ByteWriter out;
    for (unsigned short u : units)
        out.u16(u);
    return out;
}

Bytes manifestReply(uint32_t trans, uint32_t count, const Bytes& entries)
{
    // The count is that of the whole manifest, not of the entries in this piece; the field after
    // it is 0 whatever entries follow.
    return frame(20, ByteWriter().u32(trans).u32(0).u32(7).u32(count).u32(0).bytes(entries));
}

} // namespace

TEST(pnFileManifest, WritesAndReadsEveryField)
{
    pnFileManifest e = entry("abcde", "fghijkl", 3);
    // Texts take 5 + 1 and 7 + 1 units, the digests 33 each and the three values 9 together: 6 + 8
    // + 66 + 9 = 89.
    EXPECT_EQ(e.calcSize(), 89u);
    // One unit more than needed, holding a marker that must survive: write() may not go past
    // calcSize().
    std::vector<unsigned short> units(e.calcSize() + 1, 0xEEEE);
    EXPECT_EQ(e.write(units.data()), units.data() + 89);
    EXPECT_EQ(units[89], 0xEEEE);
    EXPECT_EQ(units[5], 0);
    EXPECT_EQ(units[14 + 33 + 33], 1); // value 1, high unit first
    EXPECT_EQ(units[14 + 33 + 33 + 1], 5);

    pnFileManifest back;
    EXPECT_EQ(back.read(units.data(), units.data() + 89), units.data() + 89);
    EXPECT_EQ(back.fText1, plString("abcde"));
    EXPECT_EQ(back.fText2, plString("fghijkl"));
    EXPECT_EQ(back.fHash1, e.fHash1);
    EXPECT_EQ(back.fHash2, e.fHash2);
    EXPECT_EQ(back.fValue1, e.fValue1);
    EXPECT_EQ(back.fValue3, 0xFFFFFFFFu);
    // The end pointer may be left out; the same data must then be consumed up to the same place.
    EXPECT_EQ(back.read(units.data()), units.data() + 89);

    EXPECT_EQ(back.read(units.data(), units.data() + 88), nullptr); // cut short
    // The texts fill units 0 to 13, so 14 is the first digit of the first digest.
    units[14] = 'x'; // a digest digit that is not hexadecimal
    EXPECT_EQ(back.read(units.data(), units.data() + 89), nullptr);
}

TEST(pnFileClient, SendsFixedRecords)
{
    FileLink f;
    EXPECT_EQ(f.link.header.connType, 16);
    EXPECT_EQ(f.link.header.values[0], 0u);
    EXPECT_EQ(f.link.header.values[1], 5u);
    EXPECT_EQ(f.link.header.values[2], 6u);

    f.client.sendPingRequest(99);
    uint32_t build = f.client.sendBuildIdRequest();
    EXPECT_EQ(kit::hex(f.link.server.readAvailable()),
        kit::hex(ByteWriter().u32(12).u32(0).u32(99).u32(12).u32(10).u32(build)));

    // The record's text field is fixed at 260 units, so 300 letters are cut to 259 and a
    // terminator. With 12 bytes before it and 4 after it that makes 12 + 520 + 4 = 536.
    std::u16string longName(300, u'n');
    uint32_t trans = f.client.sendManifestRequest(plString::FromUtf16(longName.c_str()), 4);
    Bytes request = f.link.server.read(536);
    ASSERT_EQ(request.size(), 536u);
    ByteWriter expected;
    expected.u32(536).u32(20).u32(trans);
    for (int i = 0; i < 259; ++i)
        expected.u16('n');
    expected.u16(0).u32(4);
    EXPECT_EQ(kit::hex(request), kit::hex(expected));

    trans = f.client.sendFileDownloadRequest("dat/a.prp", 1);
    request = f.link.server.read(536);
    ASSERT_EQ(request.size(), 536u);
    EXPECT_EQ(request[4], 21);
    EXPECT_EQ(request[12], 'd');
    // Nine characters fill 18 bytes from offset 12, so the terminator starts at 30.
    EXPECT_EQ(request[12 + 18], 0);
}

TEST(pnFileClient, RepliesReachTheirCallbacksAndDownloadsAreAcknowledgedAfterwards)
{
    FileLink f;
    f.link.server.write(frame(0, ByteWriter().u32(5)));
    f.link.server.write(frame(10, ByteWriter().u32(3).u32(0).u32(918)));
    f.link.server.write(frame(11, ByteWriter().u32(919)));
    // A frame states its size, so an id without a handler can be stepped over and the next frame
    // still be found.
    f.link.server.write(frame(77, ByteWriter().u32(1).u32(2))); // not ours: skipped
    f.link.server.write(
        frame(21, ByteWriter().u32(8).u32(0).u32(2).u32(10).u32(3).bytes("abc", 3)));
    f.client.run();
    EXPECT_EQ(f.client.events,
        (std::vector<std::string> {
            "ping 5", "build 3 0 918", "update 919", "download 8 2 10 abc" }));
    EXPECT_TRUE(f.client.acksBeforeCallback.empty());
    // Size 16 and id 23, then the transaction id 8 and the value 2 taken from the reply.
    EXPECT_EQ(kit::hex(f.link.server.readAvailable()),
        kit::hex(ByteWriter().u32(16).u32(23).u32(8).u32(2)));
}

TEST(pnFileClient, ManifestsInPiecesAreCollectedUntilComplete)
{
    FileLink f;
    std::vector<pnFileManifest> all
        = { entry("a", "b", 1), entry("cc", "dd", 2), entry("e", "", 3) };
    // The zero unit ends the entries of this piece; the 0x4141 behind it must not be taken for the
    // start of a third one.
    Bytes first = ByteWriter().bytes(unitsOf({ all[0], all[1] })).u16(0).u16(0x4141);
    Bytes second = unitsOf({ all[2] });
    f.link.server.write(manifestReply(40, 3, first));
    f.client.run();
    // Two of three entries have come: nothing is delivered yet, though the piece is acknowledged.
    EXPECT_TRUE(f.client.events.empty());
    EXPECT_EQ(kit::hex(f.link.server.readAvailable()),
        kit::hex(ByteWriter().u32(16).u32(22).u32(40).u32(7)));

    f.link.server.write(manifestReply(40, 3, second));
    f.link.server.write(manifestReply(41, 0, Bytes())); // empty: at once
    f.client.run();
    EXPECT_EQ(
        f.client.events, (std::vector<std::string> { "manifest 40 0 7 3", "manifest 41 0 7 0" }));
    ASSERT_EQ(f.client.manifest.size(), 3u);
    EXPECT_EQ(f.client.manifest[0].fText2, plString("b"));
    EXPECT_EQ(f.client.manifest[2].fText1, plString("e"));
    // Emptied so that the size check after the next run() proves a new delivery.
    f.client.manifest.clear();
    EXPECT_EQ(kit::hex(f.link.server.readAvailable()),
        kit::hex(ByteWriter().u32(16).u32(22).u32(40).u32(7).u32(16).u32(22).u32(41).u32(7)));

    f.link.server.write(manifestReply(42, 3, ByteWriter().bytes(unitsOf(all))));
    f.client.run();
    ASSERT_EQ(f.client.manifest.size(), 3u);
    EXPECT_EQ(f.client.manifest[1].fText1, plString("cc"));
    EXPECT_EQ(f.client.manifest[2].fValue2, 3u);
}

TEST(pnFileClient, HostileRepliesEndTheConnectionWithAnErrorNamingTheMessage)
{
    Bytes cutEntry = unitsOf({ entry("a", "b", 1) });
    // Four bytes are two units, so the entry breaks off inside its values.
    cutEntry.resize(cutEntry.size() - 4);
    struct Case {
        const char* what;
        Bytes reply;
        bool closeAfter;
        const char* log;
    } cases[] = {
        { "size below 8", ByteWriter().u32(4).u32(0), false, "Bad size of file server message" },
        { "huge size", ByteWriter().u32(0xFFFFFFF0).u32(21), false, "File2Cli_FileDownloadReply" },
        { "body cut by the close", ByteWriter().u32(100).u32(10).u32(1), true,
            "File2Cli_BuildIdReply (id 10) is truncated" },
        { "body too short for its fields", frame(10, ByteWriter().u32(1)), false,
            "File2Cli_BuildIdReply is truncated" },
        { "chunk longer than the data",
            frame(21, ByteWriter().u32(1).u32(0).u32(0).u32(0).u32(50).u8(1)), false,
            "holds a chunk of 50 bytes" },
        { "manifest entry past the end", manifestReply(9, 1, cutEntry), false,
            "File2Cli_ManifestReply: entry 0 of 1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new connection for each case, since the case before ended its own.
        FileLink f;
        kit::LogCapture log;
        f.link.server.write(c.reply);
        // In the other cases the server end stays open, so the client has to end the connection by
        // its own judgement of the bytes.
        if (c.closeAfter)
            f.link.server.close();
        f.client.run();
        EXPECT_TRUE(f.client.events.empty());
        EXPECT_FALSE(f.client.isConnected());
        EXPECT_TRUE(log.contains(c.log)) << log.joined();
    }
}
