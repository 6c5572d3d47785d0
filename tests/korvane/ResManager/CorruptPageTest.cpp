// Damaged pages must fail with an hsException that names the file and the
// problem: never a crash, a hang or a huge allocation.

#include "SampleAge.h"
#include "TempDir.h"

#include "Debug/hsExceptions.h"
#include "ResManager/plResManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

namespace {

// Reads four bytes in host byte order. memcpy is used because the offsets, such as 14, need not be
// aligned for a uint32_t. There is no bounds check, so at + 4 must not exceed the size of the
// string.
uint32_t getU32(const std::string& bytes, size_t at)
{
    uint32_t v;
    memcpy(&v, bytes.data() + at, 4);
    return v;
}

void putU32(std::string& bytes, size_t at, uint32_t v)
{
    memcpy(&bytes[at], &v, 4);
}

void putU16(std::string& bytes, size_t at, uint16_t v)
{
    memcpy(&bytes[at], &v, 2);
}

// Reads the page in a fresh manager and gives the exception text, or an empty string when the read
// succeeds. Exceptions of other types are let through, so they fail the calling test instead of
// passing as a clean refusal.
std::string failureOf(const std::string& path)
{
    plResManager mgr;
    try {
        mgr.ReadPage(path);
    } catch (const hsException& e) {
        return e.what();
    }
    return std::string();
}

// Each test damages a copy of one valid page, written anew for the version under test. The helpers
// patch fixed offsets: revision at 4, data start at 10, index start at 14.
class CorruptPage : public ::testing::TestWithParam<PlasmaVer> {
protected:
    void SetUp() override
    {
        std::vector<std::string> written = WriteSampleAge(dir.path().string(), GetParam());
        good = TempDir::read(written[2]); // the second page: small
        indexStart = getU32(good, 14);
    }
    // The same file name is used on each call, so a returned path stands for the given bytes only
    // until the next call.
    std::string damaged(const std::string& bytes) { return dir.write("damaged.prp", bytes); }

    TempDir dir;
    std::string good;
    uint32_t indexStart = 0;
};

} // namespace

TEST_P(CorruptPage, EveryTruncationFailsCleanly)
{
    // Length 0 is included and the full length is not, since the whole page is valid. The message
    // must begin with the path, hence the comparison with position 0.
    for (size_t len = 0; len < good.size(); ++len) {
        std::string path = damaged(good.substr(0, len));
        std::string message = failureOf(path);
        ASSERT_FALSE(message.empty()) << "truncated to " << len;
        EXPECT_EQ(message.find(path), 0u) << message;
    }
}

TEST_P(CorruptPage, TruncatedHeaderIsReported)
{
    // Twelve bytes end in the middle of the data start field, which takes up bytes 10 to 13.
    std::string message = failureOf(damaged(good.substr(0, 12)));
    EXPECT_NE(message.find("Read past end"), std::string::npos) << message;
}

TEST_P(CorruptPage, DamagedFieldsGiveClearMessages)
{
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* expected;
    };
    const bool blockLengths = plPageInfo::UsesBlockLengths(GetParam());
    // The index opens with a four-byte class count and a two-byte class index, so the first key
    // count is at 4 + 2 = 6. With block lengths five more bytes come before it, which gives 11.
    const size_t countAt = indexStart + (blockLengths ? 11 : 6);
    const std::vector<Case> cases = {
        { "bad magic", [](std::string& b) { b[0] = 'X'; }, "Not a page file" },
        { "bad revision", [](std::string& b) { putU16(b, 4, 7); }, "header revision 7" },
        { "index past the end", [&](std::string& b) { putU32(b, 14, uint32_t(b.size()) + 100); },
            "outside the file" },
        { "data start wrong", [](std::string& b) { putU32(b, 10, 3); },
            "does not follow the page header" },
        { "appended bytes", [](std::string& b) { b += "tail"; }, "after the end of the page" },
        { "huge class count", [&](std::string& b) { putU32(b, indexStart, 0xFFFFFFF0u); },
            "Invalid index class count" },
        { "huge key count", [&](std::string& b) { putU32(b, countAt, 0x7FFFFFFFu); },
            "Invalid key count" },
        { "unknown class index", [&](std::string& b) { putU16(b, indexStart + 4, 0x7777); },
            "no keyed class" },
        { "key start past the data",
            [&](std::string& b) {
                // The first key record's start field: after the uoid of the first key.
                size_t uoidAt = countAt + 4;
                // The name length is put together from two bytes, low byte first. The casts keep
                // bytes above 0x7F from turning negative where char is signed.
                size_t nameLen = uint8_t(b[uoidAt + 12]) | (uint8_t(b[uoidAt + 13]) << 8);
                // The name has no fixed size, so the offset must be worked out: a name of 5 bytes
                // puts the start field at uoidAt + 14 + 5 + 2 + 8, or uoidAt + 29.
                size_t startAt = uoidAt + 14 + nameLen + 2 + 8;
                putU32(b, startAt, indexStart + 1000);
            },
            "outside the object data" },
    };
    for (const Case& c : cases) {
        // Each case starts from a new copy of the good page, so its message comes from one kind of
        // damage alone.
        std::string bytes = good;
        c.damage(bytes);
        std::string message = failureOf(damaged(bytes));
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
    }
}

TEST_P(CorruptPage, FlippedBytesNeverCrash)
{
    for (size_t at = 0; at < good.size(); ++at) {
        std::string bytes = good;
        // XOR with a nonzero value changes the byte whatever it was: 0x00 becomes 0x5A and 0x5A
        // becomes 0x00. A read that succeeds is accepted too, since a flip inside a name or a body
        // can leave a page that still parses.
        bytes[at] = char(bytes[at] ^ 0x5A);
        plResManager mgr;
        try {
            mgr.ReadPage(damaged(bytes));
        } catch (const hsException&) {
        }
    }
}

TEST_P(CorruptPage, AFailedReadLeavesNothingLoaded)
{
    std::string bytes = good;
    putU32(bytes, indexStart, 0xFFFFFFF0u);
    plResManager mgr;
    EXPECT_THROW(mgr.ReadPage(damaged(bytes)), hsException);
    // The page list and the key collector are separate records, so both must be empty after the
    // failure.
    EXPECT_TRUE(mgr.getLocations().empty());
    EXPECT_TRUE(mgr.getKeyCollector().getLocations().empty());
}

// A key held outside the manager stays filed when its page is unloaded, so
// a later read gives it its object back; a failed read in between must not
// lose it, whether the read fails in the index or in the records.
TEST_P(CorruptPage, AFailedRereadKeepsHeldKeysForTheNextRead)
{
    const std::string goodPath = dir.write("good.prp", good);
    const uint32_t dataStart = getU32(good, 10);
    // The first damage stops the read in the index. The second leaves the index whole, so the read
    // gets as far as the records before it fails and has more to undo.
    const std::function<void(std::string&)> damages[] = {
        [&](std::string& b) { putU32(b, indexStart, 0xFFFFFFF0u); }, // class count
        [&](std::string& b) { putU16(b, dataStart, 0x7FFF); }, // first record's class
    };
    for (const auto& damage : damages) {
        plResManager mgr;
        plPageInfo* page = mgr.ReadPage(goodPath);
        const plLocation loc = page->getLocation();
        // These handles keep the keys alive through the unload. Passing true limits the query to
        // keys that have an object.
        std::vector<plKey> held;
        for (short type : mgr.getTypes(loc, true))
            for (const plKey& key : mgr.getKeys(loc, type, true))
                held.push_back(key);
        ASSERT_FALSE(held.empty());
        mgr.UnloadPage(loc);

        std::string bytes = good;
        damage(bytes);
        EXPECT_THROW(mgr.ReadPage(damaged(bytes)), hsException);
        EXPECT_EQ(mgr.FindPage(loc), nullptr);
        for (const plKey& key : held)
            EXPECT_FALSE(key.isLoaded()) << key->toString().c_str();

        // The keys in held must be the very ones the new read fills; new keys with equal uoids
        // would leave these without objects.
        mgr.ReadPage(goodPath);
        for (const plKey& key : held)
            EXPECT_TRUE(key.isLoaded()) << key->toString().c_str();
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, CorruptPage,
    ::testing::Values(
        PlasmaVer(PlasmaVer::PotS), PlasmaVer(PlasmaVer::MOUL), PlasmaVer(PlasmaVer::EoA)),
    [](const ::testing::TestParamInfo<PlasmaVer>& info) {
        // The version name becomes part of the test name, where GoogleTest wants unique names made
        // of letters, digits and underscores.
        return std::string(PlasmaVer::GetName(info.param));
    });

TEST(CorruptPageTest, MissingFileAndNonPagesAreReported)
{
    TempDir dir;
    plResManager mgr;
    try {
        mgr.ReadPage(dir.file("none.prp"));
        FAIL();
    } catch (const hsException& e) {
        // FAIL() returns from the test, so reaching this line means that an exception was thrown.
        EXPECT_NE(std::string(e.what()).find("none.prp"), std::string::npos);
    }
    EXPECT_THROW(mgr.ReadPage(dir.write("text.prp", "hello, world")), hsException);
    EXPECT_THROW(mgr.ReadPage(dir.write("empty.prp", "")), hsException);
}
