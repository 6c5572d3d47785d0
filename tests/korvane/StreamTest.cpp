/*
 * Checks the streams, the bit vector and the MD5 digest, partly through an in-memory stream and
 * partly on real files and a named pipe in a temporary folder. Round trips write their values,
 * rewind, and read them back in the same order. The cases also fix how failure shows: opening a
 * file reports it by returning false, while reading, writing or parsing throws.
 */
#include "Debug/hsExceptions.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsRAMStream.h"
#include "TempDir.h"
#include "Util/hsBitVector.h"
#include "Util/plMD5.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

TEST(hsStream, WritesLittleEndianAndSafeStringsAtEveryVersion)
{
    for (uint32_t ver : { 0u, uint32_t(PlasmaVer::Prime), uint32_t(PlasmaVer::PotS),
                          uint32_t(PlasmaVer::MOUL), uint32_t(PlasmaVer::EoA) }) {
        hsRAMStream s(ver);
        s.writeShort(0x1234);
        s.writeInt(0xA1B2C3D4);
        s.writeFloat(1.5f);
        s.writeSafeStr("Teledahn");
        // The safe string takes 2 bytes beside its 8 characters, so the total is 20. The low byte
        // goes first: 0x1234 is stored as 34 12, and the integer after it begins at byte 2 with
        // D4.
        EXPECT_EQ(s.size(), 2u + 4u + 4u + 8u + 2u);
        EXPECT_EQ(s.data()[0], 0x34);
        EXPECT_EQ(s.data()[2], 0xD4);
        s.rewind();
        EXPECT_EQ(s.readShort(), 0x1234);
        EXPECT_EQ(s.readInt(), 0xA1B2C3D4u);
        EXPECT_EQ(s.readFloat(), 1.5f);
        EXPECT_EQ(s.readSafeStr(), plString("Teledahn"));
        EXPECT_TRUE(s.eof());
    }
}

TEST(hsStream, ReadingPastTheEndThrows)
{
    hsRAMStream s;
    // This short stands where readSafeStr looks for the length, so the string claims far more than
    // the two letters that follow.
    s.writeShort(40);
    s.writeStr("ab");
    s.rewind();
    EXPECT_THROW(s.readSafeStr(), hsBadParamException); // claims 40 bytes, has 2
    s.rewind();
    EXPECT_THROW(s.readLong(), hsEOFException);
    // 0x40000000 entries of 4 bytes make 2^32, which wraps to 0 in 32 bits, so a check that
    // multiplied in that width would let the count through.
    EXPECT_THROW(s.checkCount(0x40000000, 4, "entry"), hsBadParamException);
}

TEST(hsFileStream, OpenFailsQuietlyAndClosedStreamsThrow)
{
    TempDir dir;
    hsFileStream s;
    EXPECT_FALSE(s.open(dir.file("missing.dat"), fmRead));
    EXPECT_THROW(s.readInt(), hsFileException);
    EXPECT_THROW(s.writeInt(1), hsFileException);
    EXPECT_FALSE(s.open(dir.path().string().c_str(), fmRead)); // a folder is no file
}

// A named pipe is no file either: opening it must not wait for the other
// end. Should an open wait, a watchdog opens the other end after a few
// seconds so that the test fails instead of hanging.
TEST(hsFileStream, PipesAreRefusedWithoutWaiting)
{
    TempDir dir;
    const std::string pipe = dir.file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::atomic<bool> waited { false };
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> hold(lock);
        // The loop goes on after a timeout because each of the four opens below could wait in its
        // turn. Testing finished again also covers wakeups that come without a notification.
        while (!finished) {
            if (done.wait_for(hold, std::chrono::seconds(5)) == std::cv_status::timeout
                && !finished) {
                waited = true;
                // Opening the read end frees a waiting writer, and opening the write end frees a
                // waiting reader. O_NONBLOCK keeps the watchdog itself from waiting; a write-only
                // open without a reader then fails, hence the test of fd.
                for (int how : { O_RDONLY | O_NONBLOCK, O_WRONLY | O_NONBLOCK }) {
                    int fd = ::open(pipe.c_str(), how);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
        }
    });
    for (int mode : { fmRead, fmWrite, fmCreate, fmReadWrite }) {
        hsFileStream s;
        EXPECT_FALSE(s.open(pipe, mode)) << mode;
    }
    {
        // Set under the lock, so the change cannot fall between the watchdog's test of finished
        // and its wait, where the notification would be lost.
        std::lock_guard<std::mutex> hold(lock);
        finished = true;
    }
    done.notify_all();
    // The thread uses locals of this test by reference and must end before they do; after the
    // join, waited is final.
    watchdog.join();
    EXPECT_FALSE(waited);
}

TEST(hsFileStream, WriteModesTruncateAndBackslashesAreSeparators)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "dat");
    std::string winPath = dir.path().string() + "\\dat\\x.sum";
    for (int mode : { 1, 3 }) {
        // The old content is longer than the new, so a missing truncation would leave its tail
        // behind: "newuch longer old content".
        dir.write("dat/x.sum", "a much longer old content");
        hsFileStream out;
        ASSERT_TRUE(out.open(winPath.c_str(), mode));
        out.writeStr("new");
        out.close();
        EXPECT_EQ(TempDir::read(dir.file("dat/x.sum")), "new");
    }
    EXPECT_TRUE(hsFileStream::FileExists(winPath));
    EXPECT_GT(hsFileStream::GetModTime(winPath), 0u);
    hsFileStream in;
    ASSERT_TRUE(in.open(winPath, fmRead));
    EXPECT_EQ(in.size(), 3u);
    EXPECT_EQ(in.readStr(3), plString("new"));
    EXPECT_THROW(in.readByte(), hsEOFException);
}

TEST(hsBitVector, SetsOneBitAndKeepsTheOthers)
{
    hsBitVector bits;
    EXPECT_FALSE(bits.get(100));
    bits.set(3);
    // Bit 41 lies beyond the first 32 bits, so the vector has to grow, and clearing bit 3
    // afterwards must not disturb it.
    bits.set(41);
    bits.set(3, false);
    EXPECT_FALSE(bits.get(3));
    EXPECT_TRUE(bits.get(41));
    hsRAMStream s;
    bits.write(&s);
    s.rewind();
    hsBitVector back;
    back.read(&s);
    EXPECT_EQ(back, bits);
}

TEST(plMD5, MatchesTheStandardDigest)
{
    hsRAMStream s;
    s.writeStr("The quick brown fox jumps over the lazy dog");
    // No rewind comes first, though writing left the position at the end: the digest covers the
    // whole stream. The second hashStream call below relies on this too.
    EXPECT_EQ(plMD5::hashStream(&s).toHex(), plString("9e107d9d372bb6826bd81d3542a419d6"));
    EXPECT_EQ(plMD5::hashBytes("", 0).toHex(), plString("d41d8cd98f00b204e9800998ecf8427e"));
    plMD5Hash h;
    h.fromHex("9E107D9D372BB6826BD81D3542A419D6");
    EXPECT_EQ(h, plMD5::hashStream(&s));
    // Each word supplies its highest byte first, so 0x9e107d9d becomes the digest bytes 9e 10 7d
    // 9d.
    const uint32_t words[4] = { 0x9e107d9d, 0x372bb682, 0x6bd81d35, 0x42a419d6 };
    plMD5Hash w;
    w.setFromWords(words);
    EXPECT_EQ(w, h);
    EXPECT_THROW(h.fromHex("123"), hsBadParamException);
}
