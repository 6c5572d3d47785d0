/*
 * Pins down the byte layout of a sum file and how its entries are looked up and refreshed from
 * files on disk. A sample with two entries is written to memory, compared byte by byte, read back
 * and damaged in many ways, to show that a failed read leaves the object as it was. Further tests
 * use temporary files with known contents and times to check the path chosen for a name, the
 * digest, and the match by file name.
 */
#include "SumFileData.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsRAMStream.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <string>
#include <vector>

namespace {
// The digest is given as 32 hexadecimal digits, which become the 16 bytes stored in the file.
SumEntry makeEntry(const char* path, const char* hex, uint64_t timestamp, uint32_t extra)
{
    SumEntry entry;
    entry.path = path;
    entry.digest.fromHex(hex);
    entry.timestamp = timestamp;
    entry.extra = extra;
    return entry;
}

// The digests are the MD5 sums of "abc" and of empty input, the same contents that a later test
// writes to disk. The second time needs 33 bits, so writing it shows what happens to the high
// half.
SumFileData sampleSum()
{
    SumFileData sum;
    sum.header = 0xCAFEF00D;
    sum.entries.push_back(
        makeEntry("dat\\city.age", "900150983cd24fb0d6963f7d28e17f72", 1234567890, 7));
    sum.entries.push_back(makeEntry(
        "sfx\\drums.ogg", "d41d8cd98f00b204e9800998ecf8427e", 0x1FFFFFFFFull, 0xFFFFFFFF));
    return sum;
}

std::vector<uint8_t> bytesOf(const SumFileData& sum, uint32_t version = 0)
{
    hsRAMStream stream(version);
    sum.write(&stream);
    return stream.buffer();
}

// Sets the access time as well as the modification time. A failed ASSERT returns from this helper
// only, and the calling test goes on.
void setModTime(const std::string& path, time_t when)
{
    struct utimbuf times {
        when, when
    };
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}
} // namespace

TEST(SumFileData, WritesTheDocumentedLayout)
{
    SumFileData sum = sampleSum();
    // The total is 8 + 38 + 39 = 85 bytes. The first digest starts at 8 + 2 + 12 = 22 and its time
    // at 22 + 16 = 38, which are the positions used below.
    std::vector<uint8_t> bytes = bytesOf(sum);
    // count, header, then "dat\city.age" (2 + 12), digest, time, extra ...
    ASSERT_EQ(bytes.size(), 8u + (2 + 12 + 16 + 4 + 4) + (2 + 13 + 16 + 4 + 4));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10),
        (std::vector<uint8_t> { 2, 0, 0, 0, 0x0D, 0xF0, 0xFE, 0xCA, 12, 0 }));
    EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 22), "dat\\city.age");
    EXPECT_EQ(bytes[22], 0x90);
    // 1234567890 = 0x499602D2, then the extra word 7.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 38, bytes.begin() + 46),
        (std::vector<uint8_t> { 0xD2, 0x02, 0x96, 0x49, 7, 0, 0, 0 }));
    // Only the low half of a 64-bit time is stored.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()),
        (std::vector<uint8_t> { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }));
}

TEST(SumFileData, RoundTripsHeaderAndExtraWordsAtEveryStreamVersion)
{
    // The bytes written at version 0 serve as the reference for the other versions: both
    // directions must ignore the stream version.
    std::vector<uint8_t> reference = bytesOf(sampleSum());
    for (uint32_t version :
        { 0u, uint32_t(PlasmaVer::Prime), uint32_t(PlasmaVer::MOUL), uint32_t(PlasmaVer::EoA) }) {
        EXPECT_EQ(bytesOf(sampleSum(), version), reference);
        hsRAMStream stream(version);
        stream.copyFrom(reference.data(), reference.size());
        SumFileData read;
        EXPECT_EQ(read.read(&stream), 2u);
        // Being at the end proves that the reader took exactly the bytes the writer produced.
        EXPECT_TRUE(stream.eof());
        EXPECT_EQ(read.header, 0xCAFEF00Du);
        ASSERT_EQ(read.entries.size(), 2u);
        EXPECT_EQ(read.entries[0].path, plString("dat\\city.age"));
        EXPECT_EQ(read.entries[0].digest.toHex(), plString("900150983cd24fb0d6963f7d28e17f72"));
        EXPECT_EQ(read.entries[0].timestamp, 1234567890u);
        EXPECT_EQ(read.entries[0].extra, 7u);
        EXPECT_EQ(read.entries[1].timestamp, 0xFFFFFFFFu); // high half is 0 after reading
        EXPECT_EQ(read.entries[1].extra, 0xFFFFFFFFu);
        EXPECT_EQ(bytesOf(read, version), reference);
    }
}

TEST(SumFileData, EmptySumIsEightBytesAndReadingReplacesOldEntries)
{
    SumFileData empty;
    empty.header = 42;
    std::vector<uint8_t> bytes = bytesOf(empty);
    EXPECT_EQ(bytes, (std::vector<uint8_t> { 0, 0, 0, 0, 42, 0, 0, 0 }));

    // The object starts with two entries, so an empty result shows that reading replaces the list
    // and does not append to it.
    SumFileData sum = sampleSum();
    hsRAMStream stream;
    stream.copyFrom(bytes.data(), bytes.size());
    EXPECT_EQ(sum.read(&stream), 0u);
    EXPECT_TRUE(sum.entries.empty());
    EXPECT_EQ(sum.header, 42u);
}

TEST(SumFileData, CorruptFilesThrowClearErrorsAndKeepTheContents)
{
    std::vector<uint8_t> good = bytesOf(sampleSum());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back(
        { "huge count", { 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 }, "claims 4294967295 entries" });
    // Three entries are claimed but two bytes follow the 8-byte header, so the count can be
    // refused before an entry is read.
    cases.push_back(
        { "count beyond the data", { 3, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, "claims 3 entries" });
    // Byte 8 is the low byte of the first path's length word. The bytes 12, 0 become 0xFF, 0,
    // which is 255 and more than the 75 bytes left after the word.
    std::vector<uint8_t> badString = good;
    badString[8] = 0xFF; // first path claims 65535 + 12 bytes
    cases.push_back({ "bad string length", badString, "entry 1 of 2" });
    // Cuts the good file at each length from 0 to 84, so the break falls in every field once. The
    // empty message is found in any text, so these cases ask just for an exception of the right
    // type.
    for (size_t cut = 0; cut < good.size(); ++cut)
        cases.push_back(
            { "truncated", std::vector<uint8_t>(good.begin(), good.begin() + cut), "" });

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(c.bytes.size()) + " bytes)");
        hsRAMStream stream;
        stream.copyFrom(c.bytes.data(), c.bytes.size());
        SumFileData sum;
        // A header and an entry that no case contains show whether a failed read has touched the
        // object.
        sum.header = 99;
        sum.entries.push_back(makeEntry("keep.txt", "00000000000000000000000000000001", 5, 6));
        try {
            sum.read(&stream);
            // Reached when read() returns normally. An exception of a type other than hsException
            // is not caught here and fails the whole test.
            ADD_FAILURE() << "no exception";
        } catch (const hsException& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_EQ(sum.header, 99u);
        ASSERT_EQ(sum.entries.size(), 1u);
        EXPECT_EQ(sum.entries[0].path, plString("keep.txt"));
    }
}

TEST(SumFileData, StoredPathFollowsTheSuffixExactly)
{
    struct Case {
        const char* name;
        const char* stored;
    } cases[] = {
        { "city_District_palace.prp", "dat\\city_District_palace.prp" },
        { "city.age", "dat\\city.age" },
        { "font.fni", "dat\\font.fni" },
        { "a.pfp", "dat\\a.pfp" },
        { "Arial.p2f", "dat\\Arial.p2f" },
        { "x.dat", "dat\\x.dat" },
        { "x.sub", "dat\\x.sub" },
        { "x.loc", "dat\\x.loc" },
        { "x.csv", "dat\\x.csv" },
        { "x.node", "dat\\x.node" },
        { "drums.ogg", "sfx\\drums.ogg" },
        { "python.pak", "Python\\python.pak" },
        { "city.sdl", "SDL\\city.sdl" },
        { "city.PRP", "city.PRP" },
        { "drums.wav", "drums.wav" },
        { "water.fx", "water.fx" },
        { "README", "README" },
        { "archive.prp.bak", "archive.prp.bak" },
    };
    // The last suffix decides and its case counts: city.PRP and archive.prp.bak keep their bare
    // names, while city_District_palace.prp gets the dat folder.
    for (const Case& c : cases)
        EXPECT_EQ(SumFileData::StoredPathFor(c.name), plString(c.stored)) << c.name;

    // Both kinds of slash separate folders, and the last of either counts. A path that ends in a
    // slash has an empty file name.
    EXPECT_EQ(SumFileData::FileNameOf("dat\\sub/x.prp"), plString("x.prp"));
    EXPECT_EQ(SumFileData::FileNameOf("x.prp"), plString("x.prp"));
    EXPECT_EQ(SumFileData::FileNameOf("dat\\"), plString(""));
}

TEST(SumFileData, AddOrUpdateHashesTheFileAndStoresItsTime)
{
    TempDir dir;
    std::string page = dir.write("city.prp", "abc");
    setModTime(page, 1500000000);
    // The upper-case suffix keeps the bare name, and the empty file must still get the MD5 sum of
    // no input.
    std::string loud = dir.write("LOUD.PRP", "");

    SumFileData sum;
    sum.addOrUpdateEntry(page);
    sum.addOrUpdateEntry(loud);
    ASSERT_EQ(sum.entries.size(), 2u);
    EXPECT_EQ(sum.entries[0].path, plString("dat\\city.prp"));
    EXPECT_EQ(sum.entries[0].digest.toHex(), plString("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(sum.entries[0].timestamp, 1500000000u);
    EXPECT_EQ(sum.entries[0].extra, 0u);
    EXPECT_EQ(sum.entries[1].path, plString("LOUD.PRP"));
    EXPECT_EQ(sum.entries[1].digest.toHex(), plString("d41d8cd98f00b204e9800998ecf8427e"));
}

TEST(SumFileData, AddOrUpdateRefreshesTheFirstEntryWithTheSameFileName)
{
    TempDir dir;
    std::string page = dir.write("city.prp", "abc");
    setModTime(page, 1600000000);

    SumFileData sum;
    sum.entries.push_back(makeEntry("dat\\other.prp", "00000000000000000000000000000001", 1, 1));
    // This entry and the next share the file name city.prp. The earlier one is refreshed although
    // the later one has exactly the path that a new entry would get.
    sum.entries.push_back(makeEntry("sfx/city.prp", "00000000000000000000000000000002", 2, 77));
    sum.entries.push_back(makeEntry("dat\\city.prp", "00000000000000000000000000000003", 3, 3));
    sum.addOrUpdateEntry(page);

    ASSERT_EQ(sum.entries.size(), 3u);
    EXPECT_EQ(sum.entries[1].path, plString("sfx/city.prp")); // the path stays
    EXPECT_EQ(sum.entries[1].extra, 77u);
    EXPECT_EQ(sum.entries[1].digest.toHex(), plString("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(sum.entries[1].timestamp, 1600000000u);
    EXPECT_EQ(sum.entries[2].digest.toHex(), plString("00000000000000000000000000000003"));
    // The result is an index, or -1 when nothing matches; the comparison respects case.
    EXPECT_EQ(sum.findByFileName("other.prp"), 0);
    EXPECT_EQ(sum.findByFileName("City.prp"), -1);
}

TEST(SumFileData, AddingAFileThatCannotBeReadThrowsAndChangesNothing)
{
    TempDir dir;
    SumFileData sum;
    EXPECT_THROW(sum.addOrUpdateEntry(dir.file("missing.prp")), hsFileException);
    // A folder exists and its name can be resolved, so it is a different failure from a missing
    // file, but it must give the same exception.
    EXPECT_THROW(sum.addOrUpdateEntry(dir.path().string()), hsFileException); // a folder
    EXPECT_TRUE(sum.entries.empty());
}
