/*
 * Builds small log files byte by byte and reads them through hsElfStream, so the reader is checked
 * against bytes it had no part in making. logFile gives the bytes, TempDir puts them on disk, and
 * readLines opens the file and collects lines until eof. The tests cover whole files, cut or
 * foreign ones, and the refusal to write.
 */
#include "Debug/hsExceptions.h"
#include "Stream/hsElfStream.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {
// Builds a log file in the form hsElfStream reads: "KELF", version 1, then
// a u16 length and the bytes of each line.
std::string logFile(const std::vector<std::string>& lines, uint32_t version = 1)
{
    std::string file = "KELF";
    // The version goes out low byte first, so 1 becomes 01 00 00 00 and the header takes 8 bytes.
    for (int i = 0; i < 4; ++i)
        file += char(version >> (8 * i));
    for (const std::string& line : lines) {
        // Low byte first again. Two bytes hold lengths up to 65535, so longer lines can't be built
        // here.
        file += char(line.size() & 0xFF);
        file += char(line.size() >> 8);
        file += line;
    }
    return file;
}

std::vector<std::string> readLines(const std::string& path)
{
    hsElfStream log(0);
    EXPECT_TRUE(log.open(path, 0));
    std::vector<std::string> lines;
    while (!log.eof())
        lines.push_back(log.readLine().str());
    log.close();
    return lines;
}
} // namespace

TEST(hsElfStream, ReadsEveryLineUntilEof)
{
    TempDir dir;
    // 70000 % 65536 is 4464 (0x1170), which needs both bytes of the length.
    std::string longLine(70000 % 65536, 'x');
    std::vector<std::string> lines = { "(01/02 10:00:00) Game started", "", "ends with\r\n",
        "ends with\n", "caf\xC3\xA9", longLine };
    std::string path = dir.write("plasmalog.elf", logFile(lines));
    std::vector<std::string> expected = lines;
    expected[2] = "ends with";
    expected[3] = "ends with";
    EXPECT_EQ(readLines(path), expected);

    EXPECT_TRUE(readLines(dir.write("empty.elf", "")).empty());
    EXPECT_TRUE(readLines(dir.write("header.elf", logFile({}))).empty());
}

TEST(hsElfStream, DamagedOrForeignFilesRaiseNamedErrors)
{
    TempDir dir;
    std::string cut = logFile({ "first", "second line" });
    // The second line still declares 11 bytes but has 8 left.
    std::string path = dir.write("cut.elf", cut.substr(0, cut.size() - 3));
    hsElfStream log(0);
    ASSERT_TRUE(log.open(path, 0));
    EXPECT_EQ(log.readLine(), plString("first"));
    try {
        log.readLine();
        ADD_FAILURE() << "a cut-off line was read";
    } catch (const hsFileException& e) {
        EXPECT_NE(std::string(e.what()).find("truncated"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    log.close();

    path = dir.write("half.elf", cut.substr(0, 9)); // one byte of a length
    ASSERT_TRUE(log.open(path, 0));
    EXPECT_THROW(log.readLine(), hsFileException);
    log.close();

    EXPECT_THROW(log.open(dir.write("text.elf", "plain text log\n"), 0), hsFileException);
    EXPECT_THROW(log.open(dir.write("short.elf", "KEL"), 0), hsFileException);
    EXPECT_THROW(log.open(dir.write("v2.elf", logFile({ "x" }, 2)), 0), hsFileException);
    EXPECT_FALSE(log.isOpen());
}

TEST(hsElfStream, IsReadOnly)
{
    TempDir dir;
    std::string path = dir.write("log.elf", logFile({ "line" }));
    hsElfStream log(0);
    // A refused mode or a missing file gives false, whereas a bad header throws.
    EXPECT_FALSE(log.open(path, 3));
    EXPECT_FALSE(log.open(dir.file("missing.elf"), 0));
    EXPECT_THROW(log.readLine(), hsFileException);
    ASSERT_TRUE(log.open(path, 0));
    EXPECT_THROW(log.writeByte(1), hsFileException);
    EXPECT_EQ(log.readLine(), plString("line"));
    // Running out of lines raises another type than damage does.
    EXPECT_THROW(log.readLine(), hsEOFException);
    EXPECT_EQ(TempDir::read(path), logFile({ "line" }));
}
