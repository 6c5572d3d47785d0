/*
 * Checks the vault store: how it hands out node IDs, keeps ordered references between nodes, and
 * saves and loads the whole vault as a file. Most tests start from one small sample vault whose
 * IDs are fixed by the order in which its nodes are added, so the numbers 20001 to 20004 in the
 * expectations depend on that order. The file tests take the bytes of a valid vault, change them
 * at known offsets and import the result. They also check that a failed import or export leaves
 * the earlier state in place.
 */
#include "Debug/hsExceptions.h"
#include "Stream/hsRAMStream.h"
#include "TempDir.h"
#include "Vault/plVaultStore.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

namespace {
// Leaves the node ID unset, so addNode() picks the next one.
plVaultNode makeNode(unsigned type, const char* name)
{
    plVaultNode node;
    node.setNodeType(type);
    node.setString64_1(name);
    return node;
}

// Reduces getChildren() to IDs in the order it returns them, so a test can compare both order and
// content.
std::vector<uint32_t> childIDs(const plVaultStore& store, uint32_t id)
{
    std::vector<uint32_t> ids;
    for (const plVaultNode& child : store.getChildren(id))
        ids.push_back(child.getNodeID());
    return ids;
}

// A small vault with a shared child and a reference cycle.
plVaultStore sampleStore()
{
    // Nodes get IDs in the order they are added: root 20001, a 20002, b 20003, shared 20004.
    // Adding one earlier would shift the numbers that the tests expect.
    plVaultStore store(20001);
    uint32_t root = store.addNode(makeNode(plVaultNode::kVault, "root")).getNodeID();
    uint32_t a = store.addNode(makeNode(plVaultNode::kFolder, "a")).getNodeID();
    uint32_t b = store.addNode(makeNode(plVaultNode::kFolder, "b")).getNodeID();
    uint32_t shared = store.addNode(makeNode(plVaultNode::kTextNote, "shared")).getNodeID();
    store.setRootNodeID(root);
    store.addRef(root, a, 0);
    store.addRef(root, b, 0);
    store.addRef(a, shared, root);
    store.addRef(b, shared, root);
    // Closes the cycle a -> shared -> a; code that follows references without marking visited
    // nodes would not end.
    store.addRef(shared, a, 0);
    return store;
}

// Puts raw bytes into a file and returns its path, since ImportFile() reads from a path and not
// from memory.
std::string writeBytes(
    const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes)
{
    return dir.write(name, std::string(bytes.begin(), bytes.end()));
}
}

TEST(plVaultStore, GivesNewNodesIDsFromTheFirstIDUp)
{
    plVaultStore store(20001);
    EXPECT_EQ(store.addNode(plVaultNode()).getNodeID(), 20001u);
    EXPECT_EQ(store.addNode(plVaultNode()).getNodeID(), 20002u);
    plVaultNode high;
    high.setNodeID(30000);
    high.setNodeType(plVaultNode::kFolder);
    EXPECT_EQ(store.addNode(high).getNodeID(), 30000u);
    // The explicit ID 30000 moved the counter up, so the next new node gets 30001 and not 20003.
    EXPECT_EQ(store.addNode(plVaultNode()).getNodeID(), 30001u);

    // A node with an ID replaces the stored node of that ID.
    high.setString64_1("renamed");
    store.addNode(high);
    EXPECT_EQ(store.getNode(30000).getString64_1(), plString("renamed"));
    // The four are 20001, 20002, 30000 and 30001; the renamed node took the place of the old one.
    EXPECT_EQ(store.getNodeCount(), 4u);
    EXPECT_FALSE(store.getNode(12345).isValid());

    plVaultNode last;
    last.setNodeID(0xFFFFFFFFu);
    store.addNode(last);
    // No 32-bit ID is left above 0xFFFFFFFF, so adding throws instead of wrapping round to 0,
    // which means no ID.
    EXPECT_THROW(store.addNode(plVaultNode()), hsBadParamException);
}

TEST(plVaultStore, KeepsReferencesInOrderAndSkipsAbsentChildren)
{
    plVaultStore store = sampleStore();
    EXPECT_EQ(childIDs(store, 20001), (std::vector<uint32_t> { 20002, 20003 }));
    EXPECT_EQ(childIDs(store, 20002), (std::vector<uint32_t> { 20004 }));
    EXPECT_EQ(childIDs(store, 20004), (std::vector<uint32_t> { 20002 }));

    store.addRef(20001, 20002, 0); // already there: unchanged
    store.addRef(20001, 99999, 0); // absent child: kept but not listed
    EXPECT_EQ(childIDs(store, 20001), (std::vector<uint32_t> { 20002, 20003 }));
    // The absent child counts here (20002, 20003, 99999), although getChildren() leaves it out.
    EXPECT_EQ(store.getRefs(20001).size(), 3u);
    EXPECT_EQ(store.getRefs(20002)[0].saver, 20001u);

    store.delRef(20001, 20002);
    // Removing a reference that does not exist changes nothing and does not throw.
    store.delRef(20001, 77777);
    EXPECT_EQ(childIDs(store, 20001), (std::vector<uint32_t> { 20003 }));
    EXPECT_THROW(store.addRef(0, 20002, 0), hsBadParamException);
}

TEST(plVaultStore, AFileKeepsEachReferenceOnceInItsOrder)
{
    // The sample's five references, then root -> a again, a -> b, and
    // a -> b again: the repeats are dropped, the new reference is kept.
    hsRAMStream good;
    sampleStore().write(&good);
    std::vector<uint8_t> bytes = good.buffer();
    // References end the file, 12 bytes each, after a 4-byte count. With five of them the count
    // starts 5*12 + 4 = 64 bytes before the end.
    const size_t countAt = bytes.size() - 5 * 12 - 4;
    const uint32_t count = 8;
    memcpy(bytes.data() + countAt, &count, 4);
    // The words are parent, child and saver. The last two entries differ in the saver alone, which
    // does not make them distinct: the first one wins, so the saver stays 7.
    const uint32_t extra[3][3] = { { 20001, 20002, 0 }, { 20002, 20003, 7 }, { 20002, 20003, 8 } };
    for (const auto& ref : extra) {
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(ref);
        bytes.insert(bytes.end(), raw, raw + 12);
    }
    TempDir dir;
    plVaultStore store;
    store.ImportFile(writeBytes(dir, "repeats.dat", bytes));
    EXPECT_EQ(childIDs(store, 20001), (std::vector<uint32_t> { 20002, 20003 }));
    EXPECT_EQ(childIDs(store, 20002), (std::vector<uint32_t> { 20004, 20003 }));
    EXPECT_EQ(store.getRefs(20002)[1].saver, 7u);
}

TEST(plVaultStore, ExportsAndImportsTheSameVault)
{
    TempDir dir;
    plVaultStore store = sampleStore();
    std::string path = dir.file("vault.dat");
    store.ExportFile(path, true);

    plVaultStore back(20001);
    back.ImportFile(path);
    EXPECT_EQ(back.getRootNodeID(), 20001u);
    EXPECT_EQ(back.getNodeIDs(), store.getNodeIDs());
    for (uint32_t id : store.getNodeIDs()) {
        EXPECT_EQ(back.getNode(id), store.getNode(id));
        EXPECT_EQ(childIDs(back, id), childIDs(store, id));
    }

    // The same store always gives the same bytes.
    hsRAMStream first, second;
    store.write(&first);
    // Here the bytes come from an imported copy, so equality also shows that loading keeps
    // whatever affects the output.
    back.write(&second);
    EXPECT_EQ(first.buffer(), second.buffer());

    // Exporting again replaces the file in one step and leaves no temporary file.
    back.addNode(makeNode(plVaultNode::kFolder, "added"));
    back.ExportFile(path, true);
    size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    plVaultStore again;
    again.ImportFile(path);
    EXPECT_EQ(again.getNodeCount(), 5u);

    // With false as the second argument an existing file is not overwritten, and the call throws.
    EXPECT_THROW(store.ExportFile(path, false), hsFileException);
}

TEST(plVaultStore, FailedExportLeavesTheOldFile)
{
    TempDir dir;
    std::string path = dir.file("vault.dat");
    sampleStore().ExportFile(path, true);
    std::string before = TempDir::read(path);
    // Without write permission on the directory, no file can be created in it or renamed over the
    // old one.
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    plVaultStore other;
    other.addNode(makeNode(plVaultNode::kFolder, "x"));
    bool refused = false;
    try {
        other.ExportFile(path, true);
    } catch (const hsException&) {
        refused = true;
    }
    // Restored before the check, so the directory can be changed again whatever the outcome.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    if (refused) { // root may write anywhere; then there is nothing to check
        EXPECT_EQ(TempDir::read(path), before);
    }
}

TEST(plVaultStore, CorruptFilesGiveErrorsNamingTheFileAndKeepTheStore)
{
    TempDir dir;
    hsRAMStream good;
    sampleStore().write(&good);
    const std::vector<uint8_t> bytes = good.buffer();

    // One damaged file, with a name that identifies it in failure messages. Each case but the
    // empty one starts from valid bytes and breaks one thing, so the rejection can be traced to
    // that change.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({ "empty", {} });
    cases.push_back({ "signature", bytes });
    cases.back().bytes[0] = 'X';
    cases.push_back({ "version", bytes });
    cases.back().bytes[4] = 9;
    cases.push_back({ "node count", bytes });
    // The node count is at offset 12; it becomes 0xFFFFFFFF, far more nodes than the file holds.
    memset(cases.back().bytes.data() + 12, 0xFF, 4);
    cases.push_back({ "trailing", bytes });
    cases.back().bytes.push_back(0);
    cases.push_back({ "duplicate node", bytes });
    {
        // Give the second node the first node's ID.
        std::vector<uint8_t>& dup = cases.back().bytes;
        uint32_t firstLength;
        memcpy(&firstLength, dup.data() + 16, 4);
        // The first record has its length at 16 and its ID at 20. The second begins at 20 +
        // firstLength, and its ID follows 4 bytes later.
        memcpy(dup.data() + 16 + 4 + firstLength + 4, dup.data() + 20, 4);
    }
    cases.push_back({ "zero reference", bytes });
    // The last 12 bytes are the last reference, and their first word is the parent ID, which may
    // not be 0.
    memset(cases.back().bytes.data() + bytes.size() - 12, 0, 4);
    // The cuts fall before the version, before the node count, inside the first record's length,
    // halfway, and one byte short of the end.
    for (size_t cut : { size_t(3), size_t(10), size_t(17), bytes.size() / 2, bytes.size() - 1 }) {
        cases.push_back({ "truncated", std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut) });
    }

    for (const Case& c : cases) {
        std::string path = writeBytes(dir, "bad.dat", c.bytes);
        plVaultStore store = sampleStore();
        try {
            store.ImportFile(path);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const hsException& err) {
            EXPECT_NE(std::string(err.what()).find("bad.dat"), std::string::npos) << err.what();
        }
        // Still the sample's four nodes: an import must not touch the store until the whole file
        // has proved valid.
        EXPECT_EQ(store.getNodeCount(), 4u) << c.name;
    }

    plVaultStore store;
    EXPECT_THROW(store.ImportFile(dir.file("missing.dat")), hsFileException);
}
