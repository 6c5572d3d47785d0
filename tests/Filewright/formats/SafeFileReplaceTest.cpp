/*
 * Checks that a file is replaced as a whole or not at all. A replacement runs through begin(),
 * writing to tempPath() and commit(); going out of scope without a commit drops the temporary
 * file. The tests look at the target before and after the commit and count the folder's entries to
 * find leftovers.
 */
#include "SafeFileReplace.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsFileStream.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
// A failed ASSERT leaves this helper but not the calling test. The stream is closed here so that
// the text is on disk before the caller commits.
void writeThrough(SafeFileReplace& replace, const std::string& text)
{
    hsFileStream out;
    ASSERT_TRUE(out.open(replace.tempPath(), fmCreate));
    out.writeStr(text);
    out.close();
}

size_t entriesIn(const TempDir& dir)
{
    size_t n = 0;
    for (auto it = fs::directory_iterator(dir.path()); it != fs::directory_iterator(); ++it)
        ++n;
    return n;
}
} // namespace

TEST(SafeFileReplace, CommitReplacesTheFileAndKeepsItsPermissions)
{
    TempDir dir;
    std::string target = dir.write("game.sum", "old contents");
    // Unusual permissions, so that a new file created with default ones would be noticed.
    chmod(target.c_str(), 0640);
    {
        // The inner scope runs the destructor before the folder is examined.
        SafeFileReplace replace(target);
        ASSERT_TRUE(replace.begin());
        writeThrough(replace, "new");
        EXPECT_EQ(TempDir::read(target), "old contents"); // untouched until commit
        replace.commit();
    }
    EXPECT_EQ(TempDir::read(target), "new");
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(entriesIn(dir), 1u);
}

TEST(SafeFileReplace, AnUncommittedReplacementLeavesTheOldFileAndNoLitter)
{
    TempDir dir;
    std::string target = dir.write("game.sum", "old");
    {
        SafeFileReplace replace(target);
        ASSERT_TRUE(replace.begin());
        writeThrough(replace, "half written");
    }
    EXPECT_EQ(TempDir::read(target), "old");
    EXPECT_EQ(entriesIn(dir), 1u);
}

TEST(SafeFileReplace, CreatesNewFilesAndAcceptsBackslashPaths)
{
    TempDir dir;
    fs::create_directory(dir.path() / "dat");
    // On a POSIX system a backslash is an ordinary name character, so begin() has to translate it
    // to reach the folder.
    std::string target = dir.path().string() + "\\dat\\new.sum";
    SafeFileReplace replace(target);
    ASSERT_TRUE(replace.begin());
    writeThrough(replace, "x");
    replace.commit();
    EXPECT_EQ(TempDir::read(dir.file("dat/new.sum")), "x");
}

TEST(SafeFileReplace, ReplacesTheFileBehindASymbolicLink)
{
    TempDir dir;
    std::string real = dir.write("real.sum", "old");
    // The link's target is relative and resolves from the link's folder, not from the working
    // directory.
    fs::create_symlink("real.sum", dir.path() / "link.sum");
    SafeFileReplace replace(dir.file("link.sum"));
    ASSERT_TRUE(replace.begin());
    writeThrough(replace, "new");
    replace.commit();
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.sum"));
    EXPECT_EQ(TempDir::read(real), "new");
}

TEST(SafeFileReplace, AMissingFolderIsRefused)
{
    TempDir dir;
    SafeFileReplace replace(dir.file("no/such/folder/x.sum"));
    EXPECT_FALSE(replace.begin());
    EXPECT_TRUE(replace.tempPath().empty());
    // After a failed begin() there is nothing to commit, and commit() reports that by throwing.
    EXPECT_THROW(replace.commit(), hsFileException);
}
