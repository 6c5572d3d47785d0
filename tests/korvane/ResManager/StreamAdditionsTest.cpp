// The streams the page reader and writer rely on: read-only views, safe
// file replacement, gathered writes, reserved room and mapped files.

#include "TempDir.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsMappedFile.h"
#include "Stream/hsSafeFileWriter.h"
#include "Stream/hsViewStream.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

TEST(StreamAdditionsTest, ViewReadsWithinItsBytesOnly)
{
    // The multi-byte values are stored low byte first: 1, 0 reads as the short 1 and 2, 0, 0, 0 as
    // the int 2. Together they use up all six bytes, so the readByte that follows stands exactly
    // at the end and has to throw.
    const uint8_t bytes[] = { 1, 0, 2, 0, 0, 0 };
    hsViewStream view(bytes, sizeof(bytes));
    EXPECT_EQ(view.readShort(), 1u);
    EXPECT_EQ(view.readInt(), 2u);
    EXPECT_THROW(view.readByte(), hsEOFException);
    EXPECT_THROW(view.writeByte(0), hsFileException);
    EXPECT_THROW(view.seek(7), hsEOFException);
    view.seek(2);
    EXPECT_EQ(*view.current(), 2);
    // The view stands at 2 after the seek, and current() does not advance it. Five more bytes
    // would lead to 7, past the six the view has.
    EXPECT_THROW(view.skip(5), hsEOFException);
}

TEST(StreamAdditionsTest, SafeWriterReplacesOnlyOnCommit)
{
    TempDir dir;
    std::string target = dir.write("file.bin", "old");
    {
        hsSafeFileWriter writer(target);
        writer.stream()->writeStr("new contents");
        // The writer is still alive here, with bytes written but no commit, so the target must
        // still show its old contents.
        EXPECT_EQ(TempDir::read(target), "old");
    } // not committed: discarded
    EXPECT_EQ(TempDir::read(target), "old");
    {
        hsSafeFileWriter writer(target);
        writer.stream()->writeStr("new contents");
        writer.commit();
    }
    EXPECT_EQ(TempDir::read(target), "new contents");
    // A single entry in the folder means that neither the discarded writer nor the committed one
    // left a working file beside the target.
    size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    EXPECT_THROW(hsSafeFileWriter(dir.file("no/such/folder/x")), hsFileException);
}

TEST(StreamAdditionsTest, GatheredWritesLandInOrderAtThePosition)
{
    TempDir dir;
    std::string path = dir.file("parts.bin");
    hsFileStream S;
    ASSERT_TRUE(S.open(path, fmCreate));
    S.writeStr("head:");
    // The empty piece must add nothing and must not end the run early, while the 100000-byte one
    // makes a single part far larger than its neighbours.
    std::vector<std::string> pieces = { "one,", "", "two,", std::string(100000, 'x'), ",end" };
    std::vector<const void*> buffers;
    std::vector<size_t> sizes;
    for (const std::string& p : pieces) {
        buffers.push_back(p.data());
        sizes.push_back(p.size());
    }
    S.writeParts(buffers.data(), sizes.data(), pieces.size());
    // 5 bytes of "head:", then 4, 0, 4, 100000 and 4 for the pieces. The position has to move past
    // them, or the "|tail" written next would land on top of them.
    EXPECT_EQ(S.pos(), 5u + 4 + 4 + 100000 + 4);
    S.writeStr("|tail");
    S.seek(0);
    // Four bytes replace "head" in place; the colon and all that follows stay as they were.
    S.writeStr("HEAD");
    S.close();
    EXPECT_EQ(TempDir::read(path), "HEAD:one,two," + std::string(100000, 'x') + ",end|tail");
}

TEST(StreamAdditionsTest, RoomReservedPastTheEndIsGivenBackOnClose)
{
    TempDir dir;
    std::string path = dir.file("reserved.bin");
    hsFileStream S;
    ASSERT_TRUE(S.open(path, fmCreate));
    S.reserveSpace(16u << 20);
    S.writeStr("some bytes");
    S.reserveSpace(4); // less than is written already: nothing to do
    S.close();
    EXPECT_EQ(TempDir::read(path), "some bytes");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Room held past the end would not show in the contents read back, so the blocks really
    // allocated are counted, in units of 512 bytes. The limit of 1 MiB lies far below the 16 MiB
    // reserved, yet leaves the file system slack for a ten-byte file.
    EXPECT_LT(uint64_t(info.st_blocks) * 512, 1u << 20);

    // A stream dropped without closing gives the room back too.
    {
        hsFileStream dropped;
        // fmReadWrite keeps the ten bytes already there, where the test relies on appending to
        // them. The seek to size() must give 10 even though room has just been reserved, or the
        // "!" would land further out.
        ASSERT_TRUE(dropped.open(path, fmReadWrite));
        dropped.reserveSpace(16u << 20);
        dropped.seek(dropped.size());
        dropped.writeStr("!");
    }
    EXPECT_EQ(TempDir::read(path), "some bytes!");
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_LT(uint64_t(info.st_blocks) * 512, 1u << 20);

    hsFileStream reader;
    ASSERT_TRUE(reader.open(path, fmRead));
    reader.reserveSpace(16u << 20); // a stream open for reading claims nothing
    reader.close();
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_LT(uint64_t(info.st_blocks) * 512, 1u << 20);
}

TEST(StreamAdditionsTest, MappedFileHoldsTheFilesBytes)
{
    TempDir dir;
    std::string path = dir.write("mapped.bin", "mapped bytes");
    // The second argument is the size to map. The file has 12 bytes, so 12 succeeds, while 13
    // would reach past the end and gives an empty result instead of an exception, as a missing
    // file does.
    auto mapped = hsMappedFile::Map(path, 12);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(mapped->data()), mapped->size()), "mapped bytes");
    EXPECT_FALSE(hsMappedFile::Map(path, 13));
    EXPECT_FALSE(hsMappedFile::Map(dir.file("missing"), 1));
}
