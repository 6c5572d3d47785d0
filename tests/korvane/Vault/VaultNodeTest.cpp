/*
 * Checks the vault node record: that its fields survive a write and a read, that damaged records
 * throw, and that a node offers typed views according to its node type. The views hold no copy of
 * the data; they read the generic fields of the node they came from. One helper builds a heavily
 * filled node, which serves both the round trip and, cut or altered byte by byte, the corruption
 * test. GUID text is checked both directly and through the views, which treat bad text
 * differently.
 */
#include "Debug/hsExceptions.h"
#include "Stream/hsRAMStream.h"
#include "Vault/plVaultAgeInfoNode.h"
#include "Vault/plVaultAgeNode.h"
#include "Vault/plVaultFolderNode.h"
#include "Vault/plVaultMarkerNode.h"
#include "Vault/plVaultNode.h"
#include "Vault/plVaultPlayerNode.h"
#include "Vault/plVaultSDLNode.h"

#include <gtest/gtest.h>

namespace {
// Fills a node with values at the edges of their types, so that a field written too narrow or with
// the wrong sign shows up in the round trip. Some fields, such as the first blob, stay unset to
// check that absent fields come back empty.
plVaultNode fullNode()
{
    plVaultNode node;
    node.setNodeID(4000000000u);
    node.setNodeType(plVaultNode::kAgeInfo);
    node.setPermissions(0x21 | 0x400);
    node.setOwner(0xFFFFFFFFu);
    node.setGroup(7);
    node.setCreator(20002);
    // The seconds need more than 32 bits: 0x100000000 + 5 would come back as 5 if the upper part
    // were lost.
    node.setAutoTime(plUnifiedTime(0x100000000ull + 5, 999999));
    node.setModifyTime(plUnifiedTime(1200000000, 1));
    node.setCreateAgeTime(plUnifiedTime(0, 0));
    node.setCreateAgeName("Teledahn");
    node.setCreateAgeGuid(plServerGuid::FromString("0123456789abcdef"));
    node.setInt32_1(-1);
    node.setInt32_4(0x7FFFFFFF);
    node.setUInt32_2(4294967295u);
    node.setString64_1("Neighborhood");
    // 70000 characters do not fit a 16-bit length, whose limit is 65535.
    node.setString64_2(plString(std::string(70000, 'x')));
    node.setString64_6("\xc3\xa9t\xc3\xa9");
    node.setIString64_2("caseless");
    node.setText_1("line one\nline two");
    uint8_t bytes[5] = { 0, 1, 2, 0xFE, 0xFF };
    plVaultBlob blob;
    blob.setData(5, bytes);
    node.setBlob_2(blob);
    return node;
}
}

TEST(plVaultNode, RoundTripsEveryFieldExactly)
{
    plVaultNode node = fullNode();
    hsRAMStream S;
    node.write(&S);
    S.rewind();
    plVaultNode back;
    back.read(&S);
    // Equal fields are not enough: the reader must also consume exactly the bytes that the writer
    // produced.
    EXPECT_TRUE(S.eof());
    EXPECT_EQ(back, node);
    EXPECT_EQ(back.getString64_2().len(), 70000u);
    EXPECT_EQ(back.getAutoTime().getSecs(), 0x100000005ull);
    EXPECT_EQ(back.getBlob_2().getSize(), 5u);
    EXPECT_TRUE(back.getBlob_1().empty());
}

TEST(plVaultNode, DefaultNodeIsInvalidUntilItHasAnID)
{
    plVaultNode node;
    EXPECT_FALSE(node.isValid());
    EXPECT_EQ(node.getNodeType(), 0u);
    node.setNodeID(1);
    EXPECT_TRUE(node.isValid());
}

TEST(plVaultNode, UpcastsMatchOnlyTheirNodeTypes)
{
    plVaultNode node;
    // Goes through matching and other types alike on one node, so a view must also disappear again
    // when the type changes.
    for (unsigned type = 0; type < 40; ++type) {
        node.setNodeType(type);
        EXPECT_EQ(node.upcastToPlayerNode() != nullptr, type == 2) << type;
        EXPECT_EQ(node.upcastToSDLNode() != nullptr, type == 27) << type;
        EXPECT_EQ(node.upcastToMarkerNode() != nullptr, type == 32) << type;
        EXPECT_EQ(node.upcastToFolderNode() != nullptr, type == 22 || type == 30 || type == 34)
            << type;
        EXPECT_EQ(node.upcastToAgeInfoNode() != nullptr, type == 33) << type;
    }
}

TEST(plVaultNode, ViewsReadTheGenericFieldsOfTheirOwnNode)
{
    plVaultNode player;
    player.setNodeType(plVaultNode::kPlayer);
    player.setIString64_1("Atrus");
    player.setString64_1("Male");
    player.setIString64_2("01234567-89ab-cdef-0123-456789abcdef");
    const plVaultPlayerNode* view = player.upcastToPlayerNode();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getPlayerName(), plString("Atrus"));
    EXPECT_EQ(view->getAvatarShape(), plString("Male"));
    // The view follows later changes of its node, and a copy has its own.
    player.setIString64_1("Gehn");
    EXPECT_EQ(view->getPlayerName(), plString("Gehn"));
    plVaultNode copy = player;
    copy.setIString64_1("Catherine");
    EXPECT_EQ(copy.upcastToPlayerNode()->getPlayerName(), plString("Catherine"));
    EXPECT_EQ(view->getPlayerName(), plString("Gehn"));
}

TEST(plVaultNode, GuidFieldsThatAreNotGuidsReadAsZero)
{
    plVaultNode age;
    age.setNodeType(plVaultNode::kAge);
    // These are empty, too short, 17 characters long, and 16 characters with two that are not hex
    // digits. The view gives a null GUID for them, where plServerGuid::FromString throws.
    for (const char* text : { "", "0123", "0123456789ABCDEFG", "zz23456789ABCDEF" }) {
        age.setString64_1(text);
        EXPECT_TRUE(age.upcastToAgeNode()->getAgeInstanceGuid().isNull()) << text;
    }
    age.setString64_1("00000000000000ff");
    EXPECT_EQ(age.upcastToAgeNode()->getAgeInstanceGuid().toString(), plString("00000000000000FF"));

    plVaultNode info;
    info.setNodeType(plVaultNode::kAgeInfo);
    info.setString64_4("A1B2C3D4E5F60718");
    EXPECT_EQ(
        info.upcastToAgeInfoNode()->getAgeInstanceGuid().toString(), plString("A1B2C3D4E5F60718"));
}

TEST(plServerGuid, ParsesSixteenHexDigitsOfEitherCaseAndPrintsUpperCase)
{
    EXPECT_EQ(
        plServerGuid::FromString("abcdef0123456789").toString(), plString("ABCDEF0123456789"));
    EXPECT_TRUE(plServerGuid().isNull());
    EXPECT_EQ(plServerGuid().toString(), plString("0000000000000000"));
    // The near misses have 15 and 17 digits, or 16 characters of which one is a 'g' or a leading
    // space; a parser that skips blanks would wrongly take the last.
    for (const char* bad : { "", "abc", "abcdef012345678", "abcdef01234567890", "abcdef012345678g",
             " bcdef0123456789" }) {
        EXPECT_THROW(plServerGuid::FromString(bad), hsException) << bad;
    }
}

TEST(plVaultNode, CorruptRecordsAreRejected)
{
    hsRAMStream good;
    fullNode().write(&good);
    const std::vector<uint8_t> bytes = good.buffer();

    // Every truncation fails cleanly.
    for (size_t cut = 0; cut < bytes.size(); cut += (cut < 400 ? 1 : 997)) {
        hsRAMStream S;
        S.copyFrom(bytes.data(), cut);
        plVaultNode node;
        EXPECT_THROW(node.read(&S), hsException) << cut;
        EXPECT_FALSE(node.isValid());
    }

    // A string length inside the record that runs past the record.
    std::vector<uint8_t> inner = bytes;
    // Offset 64: the 4-byte record length comes first, then 60 bytes of other fields, then the
    // length of the age name.
    size_t ageNameLength = 4 + 24 + 36;
    inner[ageNameLength] = 0xFF;
    inner[ageNameLength + 1] = 0xFF;
    hsRAMStream S;
    S.copyFrom(inner.data(), inner.size());
    plVaultNode node;
    EXPECT_THROW(node.read(&S), hsException);

    // A record length beyond the data, and one below the fixed fields.
    for (uint32_t length : { 0xFFFFFFF0u, 12u }) {
        std::vector<uint8_t> bad = bytes;
        memcpy(bad.data(), &length, 4);
        hsRAMStream B;
        B.copyFrom(bad.data(), bad.size());
        EXPECT_THROW(node.read(&B), hsException) << length;
    }
}
