/*
 * Runs the SumTool program in a temporary folder and checks its exit code, its two output streams
 * and the sum files it leaves behind. A typical test writes data files with fixed modification
 * times, stores a sum file whose entries agree or disagree with them, calls sumtool(), compares
 * the output with text built by line(), and reads the sum file back. Expected times hold because
 * the fixture sets the time zone before the tool starts. The modes differ in how they treat
 * failure: listing a corrupt file ends the run with 1, while a re-sum reports it and goes on with
 * 0.
 */
#include "SumFileIO.h"

#include "Stream/hsFileStream.h"
#include "TempDir.h"
#include "ToolRun.h"
#include "Util/plMD5.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utime.h>

namespace fs = std::filesystem;

namespace {
// SUMTOOL_PATH must expand to a string literal, since it is joined with its neighbours at compile
// time. The same macro names the program that sumtool() starts, so the usage line is expected to
// show the path the tool was run by.
const char* const kUsage
    = "Usage: " SUMTOOL_PATH " [options] sumfile [...]\n\n"
      "Options:\n"
      "    -L        List the contents of the sumfile\n"
      "    -c        Create a new sumfile (or overwrite one if it already exists)\n"
      "    -i path   Insert `path` into the sumfile (or re-hash if it exists)\n"
      "    -d path   Remove `path` from the sumfile\n"
      "    -y        Answer YES to delete prompts\n"
      "    -old      Use the older (pre-Path of the Shell) format\n\n"
      "If no options are specified, the default is to re-sum the contents\n"
      "of `sumfile`\n\n";

// MD5 of "abc", of "", of "page" and of "older page".
const char* const kAbc = "900150983cd24fb0d6963f7d28e17f72";
// Serves both for zero-length files and as a stale digest: an entry holding it for a file that
// contains "abc" has to be seen as changed.
const char* const kEmpty = "d41d8cd98f00b204e9800998ecf8427e";

// Hashes with the library's plMD5 for contents that have no constant above. The fixed constants do
// not go through it, so they still check the tool's digests independently.
std::string md5Of(const std::string& text)
{
    return plMD5::hashBytes(text.data(), text.size()).toHex().c_str();
}

// Builds the entry in memory only; neither the file nor a matching digest has to exist. Tests give
// `extra` distinct numbers to prove that the tool carries the field through a rewrite.
SumEntry entry(const char* path, const std::string& hex, uint64_t timestamp, uint32_t extra = 0)
{
    SumEntry e;
    e.path = path;
    e.digest.fromHex(hex.c_str());
    e.timestamp = timestamp;
    e.extra = extra;
    return e;
}

// Sum files written and read with plain file streams, so the tests see the
// bytes on disk as they are.
void writePlainSum(
    const std::string& path, const std::vector<SumEntry>& entries, uint32_t header = 0)
{
    SumFileData sum;
    sum.header = header;
    sum.entries = entries;
    hsFileStream out;
    // A failed ASSERT returns from this helper only, which is why the helper returns void. The
    // calling test goes on after it.
    ASSERT_TRUE(out.open(path, fmCreate));
    sum.write(&out);
    out.close();
}

SumFileData readPlainSum(const std::string& path)
{
    SumFileData sum;
    hsFileStream in;
    // A file that does not open records no failure here and gives a default SumFileData, so
    // callers have to check the entries they expect.
    if (in.open(path, fmRead))
        sum.read(&in);
    return sum;
}

// Creates the parent folders first, because `name` may contain some, and sets the time last,
// because writing the contents would set it to the current time again.
void writeDataFile(
    const TempDir& dir, const std::string& name, const std::string& contents, time_t modTime)
{
    fs::create_directories(fs::path(dir.file(name)).parent_path());
    std::string path = dir.write(name, contents);
    // The fields are the access time and then the modification time; both get the same value.
    struct utimbuf times {
        modTime, modTime
    };
    utime(path.c_str(), &times);
}

// 2001-09-09 01:46:40 UTC and 2009-02-13 23:31:30 UTC.
const time_t kT1 = 1000000000;
// Later than kT1. Tests often give the file one of the two times and its entry the other, so the
// time shown or stored tells which of them the tool used.
const time_t kT2 = 1234567890;
const char* const kT1Text = "2001/09/09 01:46:40";
const char* const kT2Text = "2009/02/13 23:31:30";

// Builds one output line: mark, space, digest, two spaces, time, two spaces, path. The marks are
// '+' for an added entry, '-' for a removed one, '*' for a changed digest, ' ' for an unchanged
// entry and '!' for an entry that is kept although its file is missing.
std::string line(char mark, const std::string& hex, const char* time, const char* path)
{
    return std::string(1, mark) + " " + hex + "  " + time + "  " + path + "\n";
}

// GoogleTest creates a new fixture object for each test, so files written by one test are not in
// the `dir` of another.
class SumToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1); // the listing shows local time
    }
    // Runs the tool in the temporary folder, or in its subfolder `sub`, which tests create
    // beforehand; relative paths in `args` count from there. `input` supplies the answers to the
    // delete prompts.
    ToolResult sumtool(const std::vector<std::string>& args, const std::string& input = "",
        const std::string& sub = "")
    {
        return runTool(
            SUMTOOL_PATH, args, sub.empty() ? dir.path().string() : dir.file(sub), input);
    }
    TempDir dir;
};
} // namespace

TEST_F(SumToolTest, CommandLineErrorsAndHelp)
{
    // The first four bytes are the entry count, so this is a readable sum with 0 entries. The
    // errors below therefore come from the command line and not from the file.
    dir.write("game.sum", std::string(8, '\0'));
    // No arguments print the usage with exit code 1, while --help prints it with 0, even with an
    // unknown option after it. Option letters are case sensitive, so -l is refused although -L
    // exists. In "-i game.sum" the name is taken as the path to insert, which leaves no sum file.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
        std::string err;
    } cases[] = {
        { {}, 1, kUsage, "" },
        { { "--help" }, 0, kUsage, "" },
        { { "game.sum", "--help", "-bogus" }, 0, kUsage, "" },
        { { "-l", "game.sum" }, 1, "", "Error: Unrecognized option -l\n" },
        { { "-help" }, 1, "", "Error: Unrecognized option -help\n" },
        { { "-" }, 1, "", "Error: Unrecognized option -\n" },
        { { "game.sum", "-i" }, 1, "", "Error: Expected filename\n" },
        { { "game.sum", "-d" }, 1, "", "Error: Expected filename\n" },
        { { "-L" }, 1, "", "Error: No sum files specified\n" },
        { { "-i", "game.sum" }, 1, "", "Error: No sum files specified\n" },
        { { "-c", "-L", "game.sum" }, 1, "", "Error: -c and -L options cannot be combined\n" },
        { { "-L", "-c", "game.sum" }, 1, "", "Error: -c and -L options cannot be combined\n" },
        { { "-i", "a.prp", "game.sum", "other.sum" }, 1, "",
            "Error: You must specify exactly ONE sumfile for\n-i and -d operations\n" },
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        ToolResult r = sumtool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
    // Compared after all cases have run: none of these command lines may touch the sum file, not
    // even those that name it.
    EXPECT_EQ(TempDir::read(dir.file("game.sum")), std::string(8, '\0'));
}

TEST_F(SumToolTest, TheLastOfListInsertAndRemoveDecidesTheMode)
{
    writeDataFile(dir, "dat/city.prp", "abc", kT1);
    writePlainSum(dir.file("game.sum"), { entry("dat\\old.prp", kEmpty, kT2) });
    std::string before = TempDir::read(dir.file("game.sum"));

    // -L comes last, so the run only lists. The insert is dropped although dat/city.prp exists,
    // and the bytes on disk stay the same.
    ToolResult listed = sumtool({ "-i", "dat/city.prp", "-L", "game.sum" });
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_EQ(listed.out, "game.sum:\n" + line(' ', kEmpty, kT2Text, "dat\\old.prp") + "\n");
    EXPECT_EQ(TempDir::read(dir.file("game.sum")), before);

    ToolResult inserted = sumtool({ "-L", "-i", "dat/city.prp", "game.sum" });
    EXPECT_EQ(inserted.exitCode, 0) << inserted.err;
    EXPECT_EQ(inserted.out,
        line('+', kAbc, kT1Text, "dat\\city.prp") + "Successfully updated game.sum\n");
    SumFileData sum = readPlainSum(dir.file("game.sum")); // plain stays plain
    ASSERT_EQ(sum.entries.size(), 2u);
    EXPECT_EQ(sum.entries[1].path, plString("dat\\city.prp"));
    EXPECT_EQ(sum.entries[1].timestamp, uint64_t(kT1));

    // If -L decided the mode, combining it with -c would be an error. A path that cannot be
    // removed is only a warning, so the file is still written and the exit code is 0.
    ToolResult resum = sumtool({ "-L", "-d", "x", "-c", "game.sum" }); // -d last: mode 2, -c fine
    EXPECT_EQ(resum.exitCode, 0);
    EXPECT_EQ(resum.err, "Warning: path 'x' not found\n");
    EXPECT_EQ(resum.out, "Successfully created game.sum\n");
}

TEST_F(SumToolTest, CreateWithOneInsertWritesANewSumFile)
{
    writeDataFile(dir, "dat/city.prp", "abc", kT1);
    ToolResult r = sumtool({ "-c", "-i", "dat/city.prp", "new.sum" });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, line('+', kAbc, kT1Text, "dat\\city.prp") + "Successfully created new.sum\n");

    SumFileData sum;
    // Starts as EncNone, so the EncXtea expected below can only come from readSumFile. A newly
    // created sum is encrypted, unlike the plain input files of most tests here.
    plEncryptedStream::EncryptionType kind = plEncryptedStream::EncNone;
    ASSERT_TRUE(readSumFile(dir.file("new.sum"), sum, kind));
    EXPECT_EQ(kind, plEncryptedStream::EncXtea);
    ASSERT_EQ(sum.entries.size(), 1u);
    EXPECT_EQ(sum.header, 0u);
    EXPECT_EQ(sum.entries[0].path, plString("dat\\city.prp"));
    EXPECT_EQ(sum.entries[0].digest.toHex(), plString(kAbc));
    EXPECT_EQ(sum.entries[0].timestamp, uint64_t(kT1));
    EXPECT_EQ(sum.entries[0].extra, 0u);
    size_t files = 0; // dat and new.sum: no temporary file is left behind
    // directory_iterator does not descend into subfolders, so dat counts as one item whatever it
    // holds.
    for (auto it = fs::directory_iterator(dir.path()); it != fs::directory_iterator(); ++it)
        ++files;
    EXPECT_EQ(files, 2u);
}

TEST_F(SumToolTest, InsertStoresPathsByTheOldOrNewRules)
{
    writeDataFile(dir, "dat/city.prp", "abc", kT1);
    writeDataFile(dir, "music/drums.ogg", "", kT2);
    // With -old, "dat/city.prp" is stored without its folder, and the .ogg goes under "sfx/" with
    // a forward slash, although it was typed as "music\drums.ogg". Without -old, the first would
    // be stored as "dat\city.prp". The missing gone.prp costs only a warning, and the sum is
    // created with the other two.
    ToolResult r = sumtool({ "-c", "-old", "-i", "dat/city.prp", "-i", "music\\drums.ogg", "-i",
        "gone.prp", "x.sum" });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "Warning: path 'gone.prp' not found\n");
    EXPECT_EQ(r.out,
        line('+', kAbc, kT1Text, "city.prp") + line('+', kEmpty, kT2Text, "sfx/drums.ogg")
            + "Successfully created x.sum\n");
}

TEST_F(SumToolTest, InsertMatchesEntriesWhateverTheirSeparators)
{
    writeDataFile(dir, "dat/city.prp", "abc", kT1);
    // The first entry is stale, the second already has the right digest but a later time, and the
    // third names another file. The extras 5, 6, 7 and the header 0x77 must survive the rewrite.
    writePlainSum(dir.file("game.sum"),
        { entry("dat\\city.prp", kEmpty, kT2, 5), entry("dat/city.prp", kAbc, kT2, 6),
            entry("dat\\town.prp", kEmpty, kT2, 7) },
        0x77);
    // "dat/city.prp" is the file of both entries that name it.
    ToolResult r = sumtool({ "-i", "dat/city.prp", "game.sum" });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The '*' line of an insert shows the digest and time the entry had before, here kEmpty and
    // kT2, while the file receives kAbc and kT1. A re-sum prints the new values on its '*' line
    // instead.
    EXPECT_EQ(r.out,
        line('*', kEmpty, kT2Text, "dat\\city.prp") + line(' ', kAbc, kT2Text, "dat/city.prp")
            + "Successfully updated game.sum\n");
    SumFileData sum = readPlainSum(dir.file("game.sum"));
    ASSERT_EQ(sum.entries.size(), 3u);
    EXPECT_EQ(sum.header, 0x77u);
    EXPECT_EQ(sum.entries[0].path, plString("dat\\city.prp"));
    EXPECT_EQ(sum.entries[0].digest.toHex(), plString(kAbc));
    EXPECT_EQ(sum.entries[0].timestamp, uint64_t(kT1));
    EXPECT_EQ(sum.entries[0].extra, 5u);
    EXPECT_EQ(sum.entries[1].timestamp, uint64_t(kT2)); // equal digest keeps its time
    EXPECT_EQ(sum.entries[2].digest.toHex(), plString(kEmpty));

    // Nothing changed, however the path is typed: nothing written, no success line.
    const std::string before = TempDir::read(dir.file("game.sum"));
    // Both entries now hold kAbc, so both lines carry the blank mark. They still show different
    // times, because the second entry kept kT2.
    for (const char* typed : { "dat\\city.prp", "dat/city.prp" }) {
        ToolResult same = sumtool({ "-i", typed, "game.sum" });
        EXPECT_EQ(same.out,
            line(' ', kAbc, kT1Text, "dat\\city.prp") + line(' ', kAbc, kT2Text, "dat/city.prp"))
            << typed;
        EXPECT_EQ(TempDir::read(dir.file("game.sum")), before) << typed;
    }

    // From another folder the typed path matches no entry, but the path an
    // insert would store does.
    fs::create_directories(dir.path() / "work");
    writeDataFile(dir, "dat/town.prp", "abc", kT1);
    ToolResult other = sumtool({ "-i", "../dat/town.prp", "../game.sum" }, "", "work");
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(other.out,
        line('*', kEmpty, kT2Text, "dat\\town.prp") + "Successfully updated ../game.sum\n");
    // Still three entries: the stored dat\town.prp was updated, and no second entry was appended
    // for the path as typed.
    EXPECT_EQ(readPlainSum(dir.file("game.sum")).entries.size(), 3u);
}

TEST_F(SumToolTest, InsertOfAPathNotYetListedAppendsItOnce)
{
    writeDataFile(dir, "dat/city.prp", "abc", kT1);
    // This entry has the digest of city.prp under another name. Entries are matched by path and
    // not by digest, so city.prp still has to be appended.
    writePlainSum(dir.file("game.sum"), { entry("dat\\town.prp", kAbc, kT2) });
    ToolResult r = sumtool({ "-i", "dat/city.prp", "game.sum" });
    EXPECT_EQ(r.out, line('+', kAbc, kT1Text, "dat\\city.prp") + "Successfully updated game.sum\n");
    // The second run finds the entry that the first one appended. Its digest is equal, so nothing
    // is written and the success line is absent.
    ToolResult again = sumtool({ "-i", "dat/city.prp", "game.sum" });
    EXPECT_EQ(again.out, line(' ', kAbc, kT1Text, "dat\\city.prp"));
    EXPECT_EQ(readPlainSum(dir.file("game.sum")).entries.size(), 2u);
}

TEST_F(SumToolTest, InsertLooksInTheParentFolderToo)
{
    fs::create_directories(dir.path() / "work");
    writeDataFile(dir, "city.age", "abc", kT1);
    ToolResult r = sumtool({ "-c", "-i", "city.age", "../x.sum" }, "", "work");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, line('+', kAbc, kT1Text, "dat\\city.age") + "Successfully created ../x.sum\n");
    EXPECT_TRUE(fs::exists(dir.path() / "x.sum"));
}

TEST_F(SumToolTest, RemoveTakesEveryMatchWhateverItsSeparators)
{
    // Three entries name a.prp, with different digests, times and separators, and all of them must
    // go. dat\a.prpx only begins with that path and must stay, so the whole path has to be
    // compared.
    writePlainSum(dir.file("game.sum"),
        { entry("dat\\a.prp", kAbc, kT1), entry("dat\\b.prp", kEmpty, kT1),
            entry("dat\\a.prp", kEmpty, kT2), entry("dat/a.prp", kEmpty, kT1),
            entry("dat\\a.prpx", kEmpty, kT1) });
    // The second -d matches nothing. That gives a warning but neither undoes the first removal nor
    // changes the exit code.
    ToolResult r = sumtool({ "-d", "dat/a.prp", "-d", "dat\\z.prp", "game.sum" });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "Warning: path 'dat\\z.prp' not found\n");
    EXPECT_EQ(r.out,
        line('-', kAbc, kT1Text, "dat\\a.prp") + line('-', kEmpty, kT2Text, "dat\\a.prp")
            + line('-', kEmpty, kT1Text, "dat/a.prp") + "Successfully updated game.sum\n");
    SumFileData sum = readPlainSum(dir.file("game.sum"));
    ASSERT_EQ(sum.entries.size(), 2u);
    EXPECT_EQ(sum.entries[0].path, plString("dat\\b.prp"));
    EXPECT_EQ(sum.entries[1].path, plString("dat\\a.prpx"));
}

TEST_F(SumToolTest, InsertAndRemoveFailuresExitWithOneAndWriteNothing)
{
    // The count is little-endian: ff ff ff 7f is 0x7fffffff, or 2147483647. The explicit length 8
    // is needed because the literal contains zero bytes that would otherwise end the string.
    dir.write("bad.sum", std::string("\xff\xff\xff\x7f\0\0\0\0", 8));
    // A missing sum file is an error here, whereas a listing reports it and goes on with exit code
    // 0. Without -c the tool must not create it either.
    ToolResult missing = sumtool({ "-d", "x", "none.sum" });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "Could not open file none.sum\n");
    EXPECT_FALSE(fs::exists(dir.path() / "none.sum"));

    ToolResult corrupt = sumtool({ "-d", "x", "bad.sum" });
    EXPECT_EQ(corrupt.exitCode, 1);
    EXPECT_NE(corrupt.err.find("Corrupt sum file: it claims 2147483647 entries"), std::string::npos)
        << corrupt.err;
    // The message names the source file that raised the error. The text after the colon is left
    // out of the check, so edits in that source do not break the test.
    EXPECT_NE(corrupt.err.find("SumFileData.cpp:"), std::string::npos) << corrupt.err;
    EXPECT_EQ(TempDir::read(dir.file("bad.sum")), std::string("\xff\xff\xff\x7f\0\0\0\0", 8));
}

TEST_F(SumToolTest, ListShowsEveryEntryAndSkipsFilesThatCannotBeOpened)
{
    writePlainSum(dir.file("a.sum"),
        { entry("dat\\city.age", kAbc, kT1), entry("sfx\\drums.ogg", kEmpty, kT2) });
    writePlainSum(dir.file("b.sum"), {});
    ToolResult r = sumtool({ "-L", "a.sum", "missing.sum", "b.sum" });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "Could not open file missing.sum\n");
    // A missing file gets its heading but no blank line after it, while the empty b.sum gets both.
    // That is why "missing.sum:" is directly followed by "b.sum:".
    EXPECT_EQ(r.out,
        "a.sum:\n" + line(' ', kAbc, kT1Text, "dat\\city.age")
            + line(' ', kEmpty, kT2Text, "sfx\\drums.ogg") + "\nmissing.sum:\nb.sum:\n\n");
}

TEST_F(SumToolTest, ListingACorruptFileEndsTheRunWithOne)
{
    std::string good;
    {
        writePlainSum(dir.file("good.sum"), { entry("dat\\city.age", kAbc, kT1) });
        // The bytes of a valid one-entry sum, from which two of the damaged files below are cut or
        // patched.
        good = TempDir::read(dir.file("good.sum"));
    }
    // "truncated" loses the last 3 bytes of its only entry. "bad string length" overwrites the two
    // bytes at offset 8, where the first entry starts after the 8 header bytes. "short header" has
    // only 2 of those 8 bytes.
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        { "truncated", good.substr(0, good.size() - 3), "at entry 1 of 1" },
        { "huge count", std::string("\xff\xff\xff\xff\0\0\0\0", 8), "claims 4294967295 entries" },
        { "bad string length", good.substr(0, 8) + "\xf0\xff" + good.substr(10),
            "at entry 1 of 1" },
        { "short header", std::string("\1\0", 2), "Read past end" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("bad.sum", c.bytes);
        // good.sum stands second to show that the run ends at the corrupt file: its heading must
        // not appear in the output.
        ToolResult r = sumtool({ "-L", "bad.sum", "good.sum" });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "bad.sum:\n");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(SumToolTest, ResumRefreshesDigestsAndWritesOnlyWhenOneChanged)
{
    writeDataFile(dir, "dat/city.age", "abc", kT1);
    writeDataFile(dir, "dat/city.fni", "", kT2);
    // The digests are right but the two times are swapped compared with the files, so only the
    // times differ. That alone must not cause a write.
    writePlainSum(dir.file("game.sum"),
        { entry("dat\\city.age", kAbc, kT2, 11), entry("dat\\city.fni", kEmpty, kT1, 12) }, 0x1234);
    std::string before = TempDir::read(dir.file("game.sum"));

    ToolResult same = sumtool({ "game.sum" });
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.err, "");
    // The lines show the refreshed times, but nothing is written.
    EXPECT_EQ(same.out,
        "game.sum:\n" + line(' ', kAbc, kT1Text, "dat\\city.age")
            + line(' ', kEmpty, kT2Text, "dat\\city.fni") + "\n");
    EXPECT_EQ(TempDir::read(dir.file("game.sum")), before);

    // The first run wrote nothing, so the stored entry still has kT1, and the rewritten file gets
    // kT1 as well. The change can be found only by hashing the contents, not by comparing times.
    writeDataFile(dir, "dat/city.fni", "page", kT1);
    ToolResult changed = sumtool({ "game.sum" });
    EXPECT_EQ(changed.exitCode, 0);
    EXPECT_EQ(changed.out,
        "game.sum:\n" + line(' ', kAbc, kT1Text, "dat\\city.age")
            + line('*', md5Of("page"), kT1Text, "dat\\city.fni")
            + "\nSuccessfully updated game.sum\n");
    SumFileData sum = readPlainSum(dir.file("game.sum"));
    ASSERT_EQ(sum.entries.size(), 2u);
    EXPECT_EQ(sum.header, 0x1234u);
    // An insert leaves the time alone when the digest is equal. A re-sum stores the new time too,
    // once some other entry has caused the file to be written.
    EXPECT_EQ(sum.entries[0].timestamp, uint64_t(kT1)); // every time refreshed
    EXPECT_EQ(sum.entries[0].extra, 11u);
    EXPECT_EQ(sum.entries[1].digest.toHex(), plString(md5Of("page")));
    EXPECT_EQ(sum.entries[1].extra, 12u);
}

TEST_F(SumToolTest, ResumLooksBelowTheSumFilesFolderThenItsParent)
{
    // A sum file inside dat with entries stored under dat: dat\dat\ is
    // tried first, then the game folder, where the files are.
    writeDataFile(dir, "game/dat/city.age", "page", kT1);
    writePlainSum(dir.file("game/dat/game.sum"), { entry("dat\\city.age", kAbc, kT1) });
    // With -y, a failed lookup would show as a '-' line and remove the entry. The '*' line
    // therefore proves that the file was found.
    ToolResult r = sumtool({ "-y", "game/dat/game.sum" });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out,
        "game/dat/game.sum:\n" + line('*', md5Of("page"), kT1Text, "dat\\city.age")
            + "\nSuccessfully updated game/dat/game.sum\n");

    // A bare sum file name: the current folder, then its parent.
    fs::create_directories(dir.path() / "game/work");
    // game/work has no dat folder, so dat\city.age is found only through the parent, as
    // game/dat/city.age.
    writePlainSum(dir.file("game/work/w.sum"), { entry("dat\\city.age", kAbc, kT1) });
    ToolResult bare = sumtool({ "-y", "w.sum" }, "", "game/work");
    EXPECT_EQ(bare.out,
        "w.sum:\n" + line('*', md5Of("page"), kT1Text, "dat\\city.age")
            + "\nSuccessfully updated w.sum\n");
}

TEST_F(SumToolTest, ResumAsksBeforeRemovingAMissingFile)
{
    writeDataFile(dir, "dat/kept.age", "abc", kT1);
    std::vector<SumEntry> entries = { entry("dat\\gone1.prp", kAbc, kT2),
        entry("dat\\kept.age", kAbc, kT1), entry("dat\\gone2.prp", kEmpty, kT2) };
    // The questions are expected on the error stream and the entry lines on standard output, so
    // each stream is compared on its own.
    const std::string ask1 = "File dat\\gone1.prp not found.  Remove it? [y/N] ";
    const std::string ask2 = "File dat\\gone2.prp not found.  Remove it? [y/N] ";
    const std::string kept = line(' ', kAbc, kT1Text, "dat\\kept.age");
    // Only a line that is exactly "y" or "Y" removes an entry; "yes" and the end of input both
    // keep it, marked '!'. The over-long line has 255 x's and then a "y". If reading stopped after
    // 255 characters and left the rest, that "y" would answer the question about gone2.prp.
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string input;
        std::string err;
        std::string out;
        size_t entriesLeft;
    } cases[] = {
        { "y and Y", {}, "y\nY\n", ask1 + ask2,
            line('-', kAbc, kT2Text, "dat\\gone1.prp") + kept
                + line('-', kEmpty, kT2Text, "dat\\gone2.prp")
                + "\nSuccessfully updated game.sum\n",
            1 },
        { "yes is not y", {}, "yes\ny\n", ask1 + ask2,
            line('!', kAbc, kT2Text, "dat\\gone1.prp") + kept
                + line('-', kEmpty, kT2Text, "dat\\gone2.prp")
                + "\nSuccessfully updated game.sum\n",
            2 },
        { "end of input is no", {}, "", ask1 + ask2,
            line('!', kAbc, kT2Text, "dat\\gone1.prp") + kept
                + line('!', kEmpty, kT2Text, "dat\\gone2.prp") + "\n",
            3 },
        { "an over-long line answers one question", {}, std::string(255, 'x') + "y\nn\n",
            ask1 + ask2,
            line('!', kAbc, kT2Text, "dat\\gone1.prp") + kept
                + line('!', kEmpty, kT2Text, "dat\\gone2.prp") + "\n",
            3 },
        { "-y asks nothing", { "-y" }, "n\nn\n", "",
            line('-', kAbc, kT2Text, "dat\\gone1.prp") + kept
                + line('-', kEmpty, kT2Text, "dat\\gone2.prp")
                + "\nSuccessfully updated game.sum\n",
            1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, because earlier cases remove entries from it.
        writePlainSum(dir.file("game.sum"), entries);
        std::vector<std::string> args = c.options;
        args.push_back("game.sum");
        ToolResult r = sumtool(args, c.input);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "game.sum:\n" + c.out);
        EXPECT_EQ(readPlainSum(dir.file("game.sum")).entries.size(), c.entriesLeft);
    }
}

TEST_F(SumToolTest, ResumReportsEachFailingSumFileAndGoesOn)
{
    writeDataFile(dir, "dat/city.age", "page", kT1);
    // The count is 5, but the file ends right after the 8 header bytes.
    dir.write("bad.sum", std::string("\5\0\0\0\0\0\0\0", 8));
    writePlainSum(dir.file("good.sum"), { entry("dat\\city.age", kAbc, kT1) });
    ToolResult r = sumtool({ "missing.sum", "bad.sum", "good.sum" });
    // Two of the three files fail and the exit code is still 0, so a caller has to read the error
    // stream to notice failures of a re-sum.
    EXPECT_EQ(r.exitCode, 0);
    // These 30 characters fix the layout: the corrupt file gets a blank line after its heading,
    // the missing one does not.
    EXPECT_EQ(r.out.substr(0, 30), "missing.sum:\nbad.sum:\n\ngood.su");
    EXPECT_NE(r.out.find("Successfully updated good.sum\n"), std::string::npos);
    EXPECT_EQ(r.out.find("Successfully updated bad.sum"), std::string::npos);
    EXPECT_EQ(r.err.substr(0, 29), "Could not open file missing.s");
    EXPECT_NE(r.err.find("SumFileData.cpp:"), std::string::npos);
    EXPECT_NE(r.err.find(": Corrupt sum file: it claims 5 entries"), std::string::npos) << r.err;
}

TEST_F(SumToolTest, CreateAloneRunsTheResumModeAndWritesNothing)
{
    // -c alone does not select another mode. It does suppress the "Could not open file" message
    // that a missing sum gives without it, and since there is no entry to change, no file appears.
    ToolResult r = sumtool({ "-c", "fresh.sum" });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "fresh.sum:\n\n");
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(dir.path() / "fresh.sum"));
}

namespace {
const uint32_t kDroidKey[4] = { 0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210 };

// Writes through plEncryptedStream for every kind, EncNone included. Only EncDroid gets an
// explicit key; the other kinds are opened without one.
void writeEncryptedSum(const std::string& path, const std::vector<SumEntry>& entries,
    plEncryptedStream::EncryptionType kind)
{
    SumFileData sum;
    sum.header = 0x51;
    sum.entries = entries;
    plEncryptedStream out(PlasmaVer::pvUnknown);
    if (kind == plEncryptedStream::EncDroid)
        out.setKey(kDroidKey);
    ASSERT_TRUE(out.open(path, fmCreate, kind));
    sum.write(&out);
    out.close();
}
} // namespace

TEST_F(SumToolTest, EveryEncryptionKindIsReadAndWrittenBackTheSameWay)
{
    writeDataFile(dir, "dat/city.age", "page", kT1);
    writeDataFile(dir, "dat/town.age", "abc", kT1);
    const plEncryptedStream::EncryptionType kinds[]
        = { plEncryptedStream::EncNone, plEncryptedStream::EncXtea, plEncryptedStream::EncAes };
    for (plEncryptedStream::EncryptionType kind : kinds) {
        SCOPED_TRACE(int(kind));
        // The file holds "page" but the entry has the digest of "abc", so the re-sum below is
        // forced to write.
        writeEncryptedSum(dir.file("game.sum"), { entry("dat\\city.age", kAbc, kT2, 9) }, kind);
        EXPECT_EQ(plEncryptedStream::IsFileEncrypted(dir.file("game.sum")),
            kind != plEncryptedStream::EncNone);

        ToolResult listed = sumtool({ "-L", "game.sum" });
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_EQ(listed.out, "game.sum:\n" + line(' ', kAbc, kT2Text, "dat\\city.age") + "\n");

        ToolResult resum = sumtool({ "game.sum" });
        EXPECT_EQ(resum.exitCode, 0) << resum.err;
        EXPECT_NE(resum.out.find("Successfully updated game.sum"), std::string::npos);

        ToolResult inserted = sumtool({ "-i", "dat/town.age", "game.sum" });
        EXPECT_EQ(inserted.exitCode, 0) << inserted.err;

        SumFileData sum;
        // Starts as EncDetect, which is not among the tested kinds, so the comparison passes only
        // if readSumFile sets it.
        plEncryptedStream::EncryptionType found = plEncryptedStream::EncDetect;
        ASSERT_TRUE(readSumFile(dir.file("game.sum"), sum, found));
        // By now a re-sum and an insert have both rewritten the file. Each has to keep the kind it
        // read, and not fall back to the XTEA used for new sums.
        EXPECT_EQ(found, kind);
        EXPECT_EQ(sum.header, 0x51u);
        ASSERT_EQ(sum.entries.size(), 2u);
        EXPECT_EQ(sum.entries[0].digest.toHex(), plString(md5Of("page")));
        EXPECT_EQ(sum.entries[0].extra, 9u);
        EXPECT_EQ(sum.entries[1].path, plString("dat\\town.age"));
    }
}

TEST_F(SumToolTest, AKeyBasedSumFileIsReportedBecauseSumToolHasNoKey)
{
    writeEncryptedSum(
        dir.file("game.sum"), { entry("dat\\city.age", kAbc, kT2) }, plEncryptedStream::EncDroid);
    std::string before = TempDir::read(dir.file("game.sum"));

    ToolResult listed = sumtool({ "-L", "game.sum" });
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_EQ(listed.out, "game.sum:\n");
    EXPECT_NE(listed.err.find("game.sum"), std::string::npos) << listed.err;

    // -y would remove entries without asking, so the unchanged bytes show that an unreadable sum
    // is left alone. The exit code is 0 here, while the listing above ended with 1.
    ToolResult resum = sumtool({ "-y", "game.sum" });
    EXPECT_EQ(resum.exitCode, 0);
    EXPECT_EQ(resum.out, "game.sum:\n\n");
    EXPECT_FALSE(resum.err.empty());
    EXPECT_EQ(TempDir::read(dir.file("game.sum")), before);
}
