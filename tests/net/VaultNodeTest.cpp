/*
 * Checks how vault nodes and node references turn into bytes and back. A node's byte form is a
 * 64-bit field mask followed by the fields marked dirty, in ascending bit order. The tests set
 * fields, write the node, and compare the hex form with bytes built by hand, or read the bytes
 * into a second node and compare the values. For malformed input they capture the log, because
 * read() reports the problem there and leaves the node as it was. The last two tests cover the
 * fixed 13-byte reference record and the resource manager's lock.
 */
#include "NetTestKit.h"

#include "ResManager/plResManager.h"
#include "pnVaultNode.h"
#include "pnVaultNodeRef.h"

#include <gtest/gtest.h>

#include <vector>

using kit::Bytes;
using kit::ByteWriter;

namespace {

// Fills the buffer with 0xEE first, so a byte that write() leaves out shows up in the comparison
// instead of passing as zero.
Bytes written(const pnVaultNode& node)
{
    Bytes out(node.bufferSize(), 0xEE);
    node.write(out.data(), unsigned(out.size()));
    return out;
}

} // namespace

TEST(pnVaultNode, NewNodeWritesOnlyTheMask)
{
    pnVaultNode node;
    // The 8 bytes are two 32-bit mask words, low word first, and are written even when no field is
    // set.
    EXPECT_EQ(node.bufferSize(), 8u);
    EXPECT_FALSE(node.isDirty());
    EXPECT_FALSE(node.isValid());
    EXPECT_EQ(kit::hex(written(node)), kit::hex(Bytes(8, 0)));
}

TEST(pnVaultNode, SettersKeepSizesAndWriteTheDirtyFieldsInBitOrder)
{
    pnVaultNode node;
    node.setString64(0, "Ab");
    node.setNodeType(2);
    // 22 = 8 for the mask + 4 for the type + 4 for the string length + 6 for the text.
    EXPECT_EQ(node.bufferSize(), 22u);
    // The type (bit 7) comes before the string (bit 20) although it was set later. The string
    // length is in bytes and includes the terminator: three UTF-16 units make 6.
    Bytes expected
        = ByteWriter().u32((1u << 7) | (1u << 20)).u32(0).u32(2).u32(6).u16('A').u16('b').u16(0);
    EXPECT_EQ(kit::hex(written(node)), kit::hex(expected));

    node.setNodeType(3); // a second setting counts once
    // 14 = 4 for the type + 4 + 6 for "Ab".
    EXPECT_EQ(node.fieldsSize(), 14u);
    node.setString64(0, "Abcd"); // a string replaces its old contribution
    // "Abcd" with its terminator takes 10 bytes, so the sum is 4 + 4 + 10.
    EXPECT_EQ(node.fieldsSize(), 18u);
    node.setString64(0, "");
    // An empty string stays a present field: 4 for its length and 2 for the terminator, plus 4 for
    // the type.
    EXPECT_EQ(node.fieldsSize(), 10u);

    node.allClean();
    EXPECT_EQ(node.bufferSize(), 8u);
    // After allClean() the fields are still present, so setting the type again adds 4 dirty bytes
    // while the total stays at 10.
    node.setNodeType(4);
    EXPECT_EQ(node.dirtySize(), 4u);
    EXPECT_EQ(node.fieldsSize(), 10u);
    EXPECT_TRUE(node.hasField(20));
    EXPECT_FALSE(node.hasDirty(20));
    node.allDirty();
    EXPECT_EQ(node.dirtySize(), node.fieldsSize());

    node.setInt32(0, -5);
    EXPECT_EQ(node.getInt32(0), -5);
    node.clear();
    EXPECT_EQ(node.getInt32(0), 0); // stored, but absent
    EXPECT_EQ(node.getNodeType(), 0u);
    EXPECT_EQ(node.bufferSize(), 8u);
    // The mask has bits 0 to 63, so 64 must answer false.
    EXPECT_FALSE(node.hasField(64));
}

TEST(pnVaultNode, EveryKindOfFieldRoundTrips)
{
    const uint8_t tail[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    plUuid uuid(0x11223344, 0x5566, 0x7788, tail);
    plVaultBlob blob;
    const uint8_t bytes[3] = { 9, 8, 7 };
    blob.setData(3, bytes);

    pnVaultNode node;
    node.setNodeIdx(77);
    node.setTimeNow();
    // The non-ASCII letter exercises the text conversion in both directions.
    node.setCreateAgeName(plString("Städte"));
    node.setCreatorUuid(uuid);
    node.setUint32(3, 0xFFFFFFFF);
    node.setUuid(2, uuid);
    node.setIString64(1, "x");
    node.setText(1, "long text");
    node.setBlob(0, blob);
    Bytes data = written(node);
    ASSERT_EQ(data.size(), node.bufferSize());

    pnVaultNode copy;
    copy.read(data.data(), unsigned(data.size()));
    EXPECT_TRUE(copy.isValid());
    EXPECT_FALSE(copy.isDirty());
    EXPECT_EQ(copy.getNodeIdx(), 77u);
    EXPECT_EQ(copy.getCreateTime(), node.getCreateTime());
    EXPECT_EQ(copy.getCreateAgeName(), plString("Städte"));
    EXPECT_EQ(copy.getCreatorUuid(), uuid);
    EXPECT_EQ(copy.getUint32(3), 0xFFFFFFFFu);
    EXPECT_EQ(copy.getUuid(2), uuid);
    EXPECT_EQ(copy.getIString64(1), plString("x"));
    EXPECT_EQ(copy.getText(1), plString("long text"));
    EXPECT_EQ(copy.getBlob(0), blob);
    EXPECT_TRUE(copy.hasField(30));
    EXPECT_EQ(copy.fieldsSize(), node.fieldsSize());
    // Fields that were read are present but clean, so without this call the copy would write an
    // empty mask.
    copy.allDirty();
    EXPECT_EQ(kit::hex(written(copy)), kit::hex(data));

    pnVaultNode assigned;
    // Assignment has to carry the dirty marks along with the values, otherwise the written form
    // would lack the fields.
    assigned = copy;
    EXPECT_EQ(kit::hex(written(assigned)), kit::hex(data));
}

TEST(pnVaultNode, ReadKeepsHighMaskBitsAndWarnsAboutLeftovers)
{
    // The high mask word sets bits 32 and 63, for which no data follows. The blob takes a length
    // of 3 and three bytes, which leaves 0xAA unread.
    Bytes data = ByteWriter().u32(1u << 30).u32(0x80000001).u32(3).u8(1).u8(2).u8(3).u8(0xAA);
    kit::LogCapture log;
    pnVaultNode node;
    node.read(data.data(), unsigned(data.size()));
    EXPECT_EQ(node.getBlob(0).getSize(), 3u);
    EXPECT_TRUE(node.hasField(32));
    EXPECT_TRUE(node.hasField(63));
    EXPECT_TRUE(log.contains("Incomplete read of node 0")) << log.joined();
    node.allDirty();
    Bytes out = written(node);
    // The high mask word comes back as it was read, and just the leftover byte is gone.
    EXPECT_EQ(kit::hex(out), kit::hex(Bytes(data.begin(), data.end() - 1)));
}

TEST(pnVaultNode, HostileBlobsAreRefusedAndLeaveTheNodeUnchanged)
{
    // Each case breaks one length rule: 7 bytes cannot hold the mask, 2 of 4 integer bytes or 15
    // of 16 uuid bytes are present, a length exceeds the remaining data, or a string length of 1
    // is too small for the two-byte terminator.
    struct Case {
        const char* what;
        Bytes data;
        const char* log;
    } cases[] = {
        { "too short", Bytes(7, 0), "Invalid node data" },
        { "u32 cut", ByteWriter().u32(1).u32(0).u16(5), "field 0 runs past the end" },
        { "uuid cut", ByteWriter().u32(1u << 4).u32(0).fill(0, 15), "field 4 runs past the end" },
        { "string longer than the data", ByteWriter().u32(1u << 20).u32(0).u32(0xFFFFFFF0).u16(0),
            "string field 20 has a bad length" },
        { "string length below 2", ByteWriter().u32(1u << 20).u32(0).u32(1).u16(0),
            "string field 20 has a bad length" },
        { "blob longer than the data", ByteWriter().u32(1u << 31).u32(0).u32(100).u32(0),
            "blob field 31 has a bad length" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pnVaultNode node;
        // Set before the read, so that the index and its dirty mark can show whether a refused
        // read touched the node.
        node.setNodeIdx(5);
        kit::LogCapture log;
        node.read(c.data.data(), unsigned(c.data.size()));
        EXPECT_TRUE(log.contains(c.log)) << log.joined();
        EXPECT_EQ(node.getNodeIdx(), 5u);
        EXPECT_TRUE(node.isDirty());
    }
}

TEST(pnVaultNode, WriteNeverPassesTheBufferAndOddStringLengthsDropTheFraction)
{
    pnVaultNode node;
    node.setNodeIdx(9);
    node.setText(0, "abcdef");
    Bytes out(20, 0xEE);
    kit::LogCapture log;
    // Mask and index use 12 of the 16 bytes. The text needs 4 + 14 more, so it is left out and the
    // guard byte at offset 16 must survive.
    node.write(out.data(), 16); // room for the mask and NodeIdx only
    EXPECT_TRUE(log.contains("Node 9 is truncated")) << log.joined();
    EXPECT_EQ(out[16], 0xEE);
    // Seven bytes are too few even for the mask, which is a different refusal from truncation.
    node.write(out.data(), 7);
    EXPECT_TRUE(log.contains("Invalid node buffer"));

    // L = 7: three units, the odd byte skipped with the field.
    Bytes data = ByteWriter().u32(1u << 28).u32(0).u32(7).u16('h').u16('i').u16(0).u8(0);
    pnVaultNode read;
    read.read(data.data(), unsigned(data.size()));
    EXPECT_EQ(read.getText(0), plString("hi"));
}

TEST(pnVaultNodeRef, ReadsWritesAndComparesTheFirstTwoValues)
{
    // Three 32-bit values and a flag byte make the 13 bytes that write() fills below.
    Bytes data = ByteWriter().u32(1).u32(2).u32(3).u8(1);
    pnVaultNodeRef ref;
    ref.read(data.data());
    EXPECT_EQ(ref.fFirst, 1u);
    EXPECT_EQ(ref.fSecond, 2u);
    EXPECT_EQ(ref.fThird, 3u);
    EXPECT_EQ(ref.fFlag, 1u);
    Bytes out(13, 0);
    ref.write(out.data());
    EXPECT_EQ(out, data);
    pnVaultNodeRef other = ref;
    // Equality ignores the third value and the flag, so changing them keeps the two references
    // equal. Changing the second value does not.
    other.fThird = 99;
    other.fFlag = 0;
    EXPECT_TRUE(other == ref);
    other.fSecond = 7;
    EXPECT_FALSE(other == ref);
}

TEST(plResManager, HoldsOneLockForItsUsers)
{
    plResManager mgr;
    hsMutex& lock = mgr.getMutex();
    EXPECT_EQ(&lock, &mgr.getMutex());
    // Taking the lock at once shows that getMutex() hands it out unlocked.
    ASSERT_TRUE(lock.try_lock());
    lock.unlock();
}
