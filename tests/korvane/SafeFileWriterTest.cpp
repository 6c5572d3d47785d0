// The one road by which files are saved: what it replaces, what it writes in
// place, what it keeps of the old file, and that it leaves nothing behind on
// failures and stop signals.

#include "TempDir.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsSafeFileWriter.h"
#include "Stream/plEncryptedStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> entriesIn(const fs::path& folder)
{
    return TempDir::namesIn(folder);
}

mode_t modeOf(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

void save(const std::string& path, const std::string& text)
{
    hsSafeFileWriter writer(path);
    writer.stream()->writeStr(text);
    writer.commit();
}

mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

/// Each case runs on both roads: with unnamed temporary files where the file
/// system has them, and with named ones as elsewhere.
class SafeFileWriterTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        hsSafeFileWriter::SetUnnamedFiles(GetParam());
        // Outputs that are not files gather their contents here.
        fs::create_directory(staging);
        setenv("TMPDIR", staging.c_str(), 1);
    }
    void TearDown() override
    {
        EXPECT_TRUE(fs::is_empty(staging)) << "a gathering file was left behind";
        hsSafeFileWriter::SetUnnamedFiles(true);
        unsetenv("TMPDIR");
    }
    TempDir dir;
    TempDir other;
    const std::string staging = other.file("staging");
};

INSTANTIATE_TEST_SUITE_P(Roads, SafeFileWriterTest, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "Unnamed" : "Named");
    });

} // namespace

TEST_P(SafeFileWriterTest, ReplacesFilesAndWritesThroughLinksAndIntoOutputsInPlace)
{
    struct Case {
        const char* what;
        // Makes the situation, returns the path to save to.
        std::function<std::string()> setup;
        // The file whose contents must be the new ones afterwards.
        std::string written;
        std::vector<std::string> entries; // of the folder afterwards
        std::function<void()> check;
    };
    const std::string real = dir.file("real.prp");
    const Case cases[] = {
        { "a regular file keeps its permission bits",
            [&] {
                dir.write("real.prp", "old");
                chmod(real.c_str(), 0640);
                return real;
            },
            real, { "real.prp" }, [&] { EXPECT_EQ(modeOf(real) & 07777, 0640u); } },
        { "a new file gets the usual mode", [&] { return real; }, real, { "real.prp" },
            [&] { EXPECT_EQ(modeOf(real) & 07777, newFileMode()); } },
        { "backslashes separate folders",
            [&] {
                fs::create_directory(dir.file("dat"));
                return dir.path().string() + "\\dat\\new.sum";
            },
            dir.file("dat/new.sum"), { "dat" },
            [&] { EXPECT_EQ(entriesIn(dir.file("dat")).size(), 1u); } },
        { "a link is written through and stays",
            [&] {
                dir.write("real.prp", "old");
                fs::create_symlink("real.prp", dir.file("link.prp"));
                return dir.file("link.prp");
            },
            real, { "link.prp", "real.prp" },
            [&] { EXPECT_TRUE(fs::is_symlink(dir.file("link.prp"))); } },
        { "a link to a link to a file elsewhere",
            [&] {
                other.write("far.prp", "old");
                fs::create_symlink(other.file("far.prp"), dir.file("hop.prp"));
                fs::create_symlink("hop.prp", dir.file("link.prp"));
                return dir.file("link.prp");
            },
            other.file("far.prp"), { "hop.prp", "link.prp" },
            [&] {
                EXPECT_TRUE(fs::is_symlink(dir.file("hop.prp")));
                EXPECT_TRUE(fs::is_symlink(dir.file("link.prp")));
                EXPECT_EQ(
                    entriesIn(other.path()), (std::vector<std::string> { "far.prp", "staging" }));
            } },
        { "a dangling link gets the file it names",
            [&] {
                fs::create_symlink("missing.prp", dir.file("link.prp"));
                return dir.file("link.prp");
            },
            dir.file("missing.prp"), { "link.prp", "missing.prp" },
            [&] { EXPECT_TRUE(fs::is_symlink(dir.file("link.prp"))); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(dir.path()))
            fs::remove_all(entry.path());
        const std::string path = c.setup();
        save(path, "new contents");
        EXPECT_EQ(TempDir::read(c.written), "new contents");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.written)));
        EXPECT_EQ(entriesIn(dir.path()), c.entries);
        c.check();
        fs::remove(other.file("far.prp"));
    }
}

namespace {

/// Everything a writer sends through the named pipe open at `fd` (without
/// waiting, so a writer that never comes gives up after a few seconds
/// instead of hanging the test).
std::string drainPipe(int fd)
{
    std::string text;
    for (;;) {
        struct pollfd ready = { fd, POLLIN, 0 };
        if (poll(&ready, 1, 5000) <= 0)
            return text + "[no writer came]";
        char buffer[65536];
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n == 0)
            return text;
        if (n > 0)
            text.append(buffer, size_t(n));
        else if (errno != EAGAIN && errno != EINTR)
            return text + "[read failed]";
    }
}

} // namespace

TEST_P(SafeFileWriterTest, WritesANamedPipeInPlace)
{
    const std::string fifo = dir.file("out.prc");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Open before the save, so that its open for writing finds a reader.
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::string received;
    std::thread reader([&] { received = drainPipe(fd); });
    const std::string big(3 << 20, 'p'); // more than the pipe holds at once
    save(fifo, big);
    reader.join();
    close(fd);
    EXPECT_EQ(received.size(), big.size());
    EXPECT_TRUE(received == big);
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
    EXPECT_EQ(entriesIn(dir.path()), std::vector<std::string> { "out.prc" });
}

TEST_P(SafeFileWriterTest, WritesADeviceInPlace)
{
    // A node of the null device of our own, so that a writer that replaced
    // it would not take the system's.
    const std::string device = dir.file("null");
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device node can be made here (needs root)";
    save(device, "discarded");
    EXPECT_TRUE(S_ISCHR(modeOf(device)));
    EXPECT_EQ(entriesIn(dir.path()), std::vector<std::string> { "null" });
}

TEST_P(SafeFileWriterTest, KeepsTheOwnerWhereItMaySetIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    const std::string path = dir.write("owned.prp", "old");
    ASSERT_EQ(chown(path.c_str(), 1234, 4321), 0);
    ASSERT_EQ(chmod(path.c_str(), 02750), 0);
    save(path, "new");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 4321u);
    EXPECT_EQ(info.st_mode & 07777, 02750u);
}

TEST_P(SafeFileWriterTest, AWriteNotCommittedLeavesTheOldFileAndNoLitter)
{
    const std::string path = dir.write("page.prp", "old");
    {
        hsSafeFileWriter writer(path);
        writer.stream()->writeStr("half written");
        EXPECT_EQ(TempDir::read(path), "old");
    }
    {
        // An encrypted stream that writes into the new contents, then fails.
        hsSafeFileWriter writer(path);
        plEncryptedStream S;
        ASSERT_TRUE(S.open(writer, plEncryptedStream::EncAes));
        S.writeStr("secret");
        S.close();
    }
    EXPECT_EQ(TempDir::read(path), "old");
    EXPECT_EQ(entriesIn(dir.path()), std::vector<std::string> { "page.prp" });

    hsSafeFileWriter writer(path);
    plEncryptedStream S;
    ASSERT_TRUE(S.open(writer, plEncryptedStream::EncXtea));
    S.writeStr("secret");
    S.close();
    writer.commit();
    EXPECT_TRUE(plEncryptedStream::IsFileEncrypted(path));
    EXPECT_THROW(writer.commit(), hsFileException);
}

TEST_P(SafeFileWriterTest, RefusesWhatCannotBeWrittenNamingIt)
{
    fs::create_directory(dir.file("folder"));
    fs::create_symlink("loop2", dir.file("loop1"));
    fs::create_symlink("loop1", dir.file("loop2"));
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        { dir.file("no/such/folder/x.prp"), "No such file or directory" },
        { dir.file("folder"), "it is a folder" },
        { dir.file("loop1"), "Too many levels of symbolic links" },
        { "", "no file name was given" },
    };
    for (const auto& c : cases) {
        try {
            hsSafeFileWriter writer(c.path);
            ADD_FAILURE() << c.path << " was taken";
        } catch (const hsFileException& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.path), std::string::npos) << text;
            EXPECT_NE(text.find(c.why), std::string::npos) << text;
        }
    }
    EXPECT_EQ(entriesIn(dir.path()), (std::vector<std::string> { "folder", "loop1", "loop2" }));

    // An output that is not a file needs a folder to gather its contents in.
    const std::string fifo = dir.file("out.prc");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = other.file("missing");
    setenv("TMPDIR", missing.c_str(), 1);
    try {
        hsSafeFileWriter writer(fifo);
        ADD_FAILURE() << "no gathering file was needed";
    } catch (const hsFileException& e) {
        EXPECT_EQ(std::string(e.what()),
            "Cannot write " + fifo + ": no file to gather its contents in " + missing
                + "/ (No such file or directory)");
    }
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
}

TEST_P(SafeFileWriterTest, AFolderPutInTheFilesPlaceIsNotReplaced)
{
    const std::string path = dir.write("page.prp", "old");
    hsSafeFileWriter writer(path);
    writer.stream()->writeStr("new");
    // Between the start of the save and its end, the file became a folder.
    fs::remove(path);
    fs::create_directory(path);
    const std::string inside = dir.write("page.prp/inside", "kept");
    try {
        writer.commit();
        ADD_FAILURE() << "the folder was replaced";
    } catch (const hsFileException& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("Cannot replace " + path + ": Is a directory"), std::string::npos)
            << text;
    }
    EXPECT_EQ(TempDir::read(inside), "kept");
    EXPECT_EQ(entriesIn(dir.path()), std::vector<std::string> { "page.prp" });
}

namespace {

/// Runs `body` in a child process and returns what it wrote to `report`
/// (its file descriptor is the argument) with its exit code appended.
std::string inChild(const std::function<int(int report)>& body)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        int code = 3;
        try {
            code = body(pipeFds[1]);
        } catch (...) {
        }
        _exit(code);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        text.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return text + "|exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

void tell(int fd, const std::string& text)
{
    (void)!write(fd, text.data(), text.size());
}

/// Saves a megabyte to `path` and tells the error it met.
int saveAndTell(int report, const std::string& path)
{
    try {
        hsSafeFileWriter writer(path);
        writer.stream()->write(1 << 20, std::string(1 << 20, 'x').data());
        writer.commit();
        tell(report, "saved");
    } catch (const hsException& e) {
        tell(report, e.what());
    }
    return 0;
}

} // namespace

TEST_P(SafeFileWriterTest, WhatMayNotBeWrittenAndAFullDiskLeaveTheOriginal)
{
    // A read-only folder stops everyone but root, so a root run drops to an
    // ordinary user for it.
    fs::permissions(dir.path(), fs::perms(0755));
    fs::create_directory(dir.file("locked"));
    const std::string locked = dir.write("locked/page.prp", "keep me");
    chmod(locked.c_str(), 0666);
    chmod(dir.file("locked").c_str(), 0555);
    std::string result = inChild([&](int report) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 2;
        return saveAndTell(report, locked);
    });
    EXPECT_NE(result.find("Cannot write " + locked + ": the folder"), std::string::npos) << result;
    EXPECT_NE(result.find("takes no new file (Permission denied)"), std::string::npos) << result;
    EXPECT_NE(result.find("|exit 0"), std::string::npos) << result;
    EXPECT_EQ(TempDir::read(locked), "keep me");
    EXPECT_EQ(entriesIn(dir.file("locked")), std::vector<std::string> { "page.prp" });

    // Nor is a file that may not be written replaced, though its folder
    // would take a new one.
    chmod(dir.file("locked").c_str(), 0777);
    chmod(locked.c_str(), 0444);
    result = inChild([&](int report) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 2;
        return saveAndTell(report, locked);
    });
    EXPECT_NE(result.find("Cannot write " + locked + ": Permission denied"), std::string::npos)
        << result;
    EXPECT_EQ(TempDir::read(locked), "keep me");
    EXPECT_EQ(entriesIn(dir.file("locked")), std::vector<std::string> { "page.prp" });

    // A file size limit refuses writes as a full disk does, root or not.
    const std::string page = dir.write("page.prp", "keep me too");
    result = inChild([&](int report) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = { 64 << 10, 64 << 10 };
        setrlimit(RLIMIT_FSIZE, &limit);
        return saveAndTell(report, page);
    });
    EXPECT_NE(result.find("Error writing " + page + ": File too large"), std::string::npos)
        << result;
    EXPECT_EQ(TempDir::read(page), "keep me too");
    EXPECT_EQ(entriesIn(dir.path()), (std::vector<std::string> { "locked", "page.prp" }));
}

TEST_P(SafeFileWriterTest, AStopSignalLeavesNoTemporaryFile)
{
    const std::string page = dir.write("page.prp", "old");
    struct Case {
        int sig;
        bool ignored; // by the process before it asks for the removal
    };
    const Case cases[] = { { SIGINT, false }, { SIGTERM, false }, { SIGHUP, false },
        { SIGKILL, false }, { SIGHUP, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(strsignal(c.sig));
        // Only an unnamed file survives kill -9 without trace.
        if (c.sig == SIGKILL && !GetParam())
            continue;
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            try {
                if (c.ignored)
                    signal(SIGHUP, SIG_IGN);
                hsSafeFileWriter::RemoveOnStopSignals();
                hsSafeFileWriter writer(page);
                writer.stream()->write(100000, std::string(100000, 'n').data());
                writer.stream()->flush();
                tell(ready[1], "w");
                char byte;
                (void)!read(go[0], &byte, 1);
                writer.commit();
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        // Mid-write: the named road has its temporary file on disk now.
        EXPECT_EQ(entriesIn(dir.path()).size(), GetParam() ? 1u : 2u);
        kill(pid, c.sig);
        if (c.ignored)
            tell(go[1], "g");
        int status = 0;
        waitpid(pid, &status, 0);
        for (int fd : { ready[0], ready[1], go[0], go[1] })
            close(fd);
        if (c.ignored) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(TempDir::read(page), std::string(100000, 'n'));
            dir.write("page.prp", "old");
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
            EXPECT_EQ(TempDir::read(page), "old");
        }
        EXPECT_EQ(entriesIn(dir.path()), std::vector<std::string> { "page.prp" });
    }
}
