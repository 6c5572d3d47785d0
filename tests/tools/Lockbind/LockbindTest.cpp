/*
 * Runs the Lockbind command-line tool as a separate process and checks its exit code, its two
 * output streams and the files it leaves behind. A test makes a temporary folder, writes inputs
 * there, starts the tool through lockbind() with names relative to that folder, and reads the
 * files back. What the tool says about encryption is checked against plEncryptedStream, which
 * detects the kind from the file itself. Order matters inside a test, since one run often works on
 * the files the run before it left. Between tests no files are shared, but limits and signal
 * settings belong to the whole process and must be put back.
 */
#include "Debug/hsExceptions.h"
#include "Stream/plEncryptedStream.h"
#include "TempDir.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// 32 hex digits make four 32-bit words, 01234567 89ABCDEF FEDCBA98 76543210, the same ones the
// tool shows as its example after a key length error.
const std::string kKey = "0123456789ABCDEFFEDCBA9876543210";
// Apart from letter case, which carries no value in hex, this differs from kKey in the last digit
// alone (1 for 0), so a wrong key is tried that is a single bit off.
const std::string kOtherKey = "0123456789abcdeffedcba9876543211";

// Compared as a whole, so a change to the tool's help text, down to spaces and blank lines, has to
// be made here too.
const std::string kUsage
    = "Usage:  Lockbind action [options] Filename [...]\n\n"
      "Actions:  decrypt Decrypt the source file(s)\n"
      "          xtea    Encrypt with xTea (Uru) encryption\n"
      "          aes     Encrypt with AES (Myst V) encryption\n"
      "          droid   Encrypt with NTD (Uru Live) encryption\n\n"
      "Note: Decryption method is automatically determined.\n\n"
      "Options:  -noreplace  Store output in a different file instead of replacing\n"
      "                      the original.\n"
      "          -key        Specify the Key to use for decryption, instead of the\n"
      "                      default.  For droid encryption, this must always be\n"
      "                      present.  This should be entered as 32 hex digits, in\n"
      "                      network (big-endian) byte order.\n"
      "                      NOTE:  This option is not available for AES encryption.\n"
      "          -verbose    Give more output chatter.\n"
      "          -quiet      Give less output chatter.\n"
      "          -help       Displays this help screen\n\n";

// Just the start of the message: two example lines follow it, which is why it is compared as a
// prefix.
const std::string kKeyLengthError
    = "Error:  key must be exactly 32 Hex characters, in network byte order.\n";

// Starts the tool with the temporary folder as its working folder. Arguments can then be bare
// names, and messages such as "Error opening secret.dat: " can be compared without the folder's
// changing path.
ToolResult lockbind(const TempDir& dir, const std::vector<std::string>& args)
{
    return runTool(LOCKBIND_PATH, args, dir.path().string());
}

// Makes repeatable binary data. The C++ standard fixes the sequence of mt19937, so the same seed
// gives the same bytes on any platform; each byte is the low eight bits of one 32-bit output. A
// size of 0 gives an empty string.
std::string bytes(size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string data(size, '\0');
    for (char& c : data)
        c = char(gen());
    return data;
}

// Opens the file in detect mode and without setting a key, so the kind has to be readable from the
// file alone, droid files included. A failed open is recorded but does not end the calling test.
plEncryptedStream::EncryptionType kindOf(const std::string& path)
{
    plEncryptedStream in;
    EXPECT_TRUE(in.open(path, 0, plEncryptedStream::EncDetect));
    return in.getEncType();
}

/// Runs `run` with writes beyond `bytes` refused (EFBIG), for it and the
/// tools it starts.
ToolResult withFileSizeLimit(rlim_t bytes, const std::function<ToolResult()>& run)
{
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // Passing the limit raises SIGXFSZ, which by default kills the process. An ignored signal
    // stays ignored across exec, so the started tool sees a failed write instead and gets the
    // chance to report it.
    auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    // Lowers the soft limit and keeps the hard one, because a process without privileges may raise
    // its soft limit again only up to the hard limit.
    struct rlimit limit = { bytes, old.rlim_max };
    setrlimit(RLIMIT_FSIZE, &limit);
    ToolResult result = run();
    // The limit holds for this whole process, so it must be lifted before later tests write their
    // own large files.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    return result;
}

// The names come back in sorted order, which the callers that compare whole lists rely on.
std::vector<std::string> filesIn(const TempDir& dir)
{
    return TempDir::namesIn(dir.path());
}
} // namespace

TEST(Lockbind, PrintsUsageForHelpAndNoArguments)
{
    TempDir dir;
    ToolResult none = lockbind(dir, {});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, kUsage);
    for (std::vector<std::string> args : std::vector<std::vector<std::string>> {
             { "-help" }, { "--help" }, { "xtea", "-help" }, { "aes", "x.dat", "--help" } }) {
        ToolResult help = lockbind(dir, args);
        EXPECT_EQ(help.exitCode, 0) << args[0];
        EXPECT_EQ(help.out, kUsage) << args[0];
        EXPECT_EQ(help.err, "");
    }
    EXPECT_TRUE(filesIn(dir).empty());
}

// Checks that a bad command line stops the run before any file is touched. Actions are
// case-sensitive, so "XTEA" is as unknown as "encrypt".
TEST(Lockbind, RejectsUnknownActionsOptionsAndBadKeys)
{
    TempDir dir;
    // The key rows try 31 and 33 characters, then none at all. The last row has 30 + 2 = 32
    // characters, so it passes the length check and reaches the one for characters, where "g" is
    // refused.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        { { "encrypt", "a" },
            "Unrecognized action.\nSee -help for available options and encryption methods.\n" },
        { { "XTEA", "a" },
            "Unrecognized action.\nSee -help for available options and encryption methods.\n" },
        { { "aes", "-fast", "a" },
            "Error: Unrecognized option -fast\nSee -help for list of accepted options\n" },
        { { "droid", "-key", kKey.substr(0, 31), "a" }, kKeyLengthError },
        { { "droid", "-key", kKey + "0", "a" }, kKeyLengthError },
        { { "droid", "a", "-key" }, kKeyLengthError }, // no key after the option
        { { "droid", "-key", kKey.substr(0, 30) + "g0", "a" },
            "Error: Invalid character in key string\n" },
    };
    // The file exists, so the errors below can only come from the arguments and not from a missing
    // input.
    dir.write("a", "untouched");
    for (const auto& c : cases) {
        ToolResult r = lockbind(dir, c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args[1];
        EXPECT_EQ(r.out, "");
        // Compares as many characters as the expected text has, since the key length message goes
        // on with its examples.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
        if (c.err == kKeyLengthError) {
            // Two example lines follow: the key as four words, then on a command line.
            std::string example = r.err.substr(c.err.size());
            EXPECT_EQ(std::count(example.begin(), example.end(), '\n'), 2) << example;
            EXPECT_NE(example.find("{ 0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210 }"),
                std::string::npos);
            EXPECT_NE(example.find("-key 0123456789ABCDEFFEDCBA9876543210"), std::string::npos);
        }
    }
    EXPECT_EQ(TempDir::read(dir.file("a")), "untouched");
}

// Encrypts a batch of files in place, checks the detected kind, then decrypts them with the one
// action that serves all kinds. The folder is reused, with the inputs written afresh for each
// kind.
TEST(Lockbind, EveryKindRoundTripsThroughEncryptDetectAndDecrypt)
{
    TempDir dir;
    // xtea appears twice because its key is optional: once with the default and once with a given
    // key. droid has no row without a key, since the tool refuses that.
    const struct {
        const char* action;
        bool withKey;
        plEncryptedStream::EncryptionType kind;
    } kinds[] = {
        { "xtea", false, plEncryptedStream::EncXtea },
        { "xtea", true, plEncryptedStream::EncXtea },
        { "aes", false, plEncryptedStream::EncAes },
        { "droid", true, plEncryptedStream::EncDroid },
    };
    // Sizes around the cipher blocks, 8 bytes for XTEA and 16 for AES: empty, one byte, one short
    // of 8, then 15, 16 and 17. 4099 is a longer file that also ends inside a block (4096 + 3).
    const size_t sizes[] = { 0, 1, 7, 15, 16, 17, 4099 };
    for (const auto& kind : kinds) {
        // Both command lines grow side by side, so they name the same files in the same order, as
        // in "droid -key <key> file0.dat file1.dat ...".
        std::vector<std::string> encrypt = { kind.action }, decrypt = { "decrypt" };
        if (kind.withKey) {
            encrypt.insert(encrypt.end(), { "-key", kKey });
            decrypt.insert(decrypt.end(), { "-key", kKey });
        }
        std::vector<std::string> originals;
        for (size_t size : sizes) {
            std::string name = "file" + std::to_string(size) + ".dat";
            // The size doubles as the seed, which gives the files different contents, so a mix-up
            // between them would show.
            originals.push_back(bytes(size, unsigned(size)));
            dir.write(name, originals.back());
            encrypt.push_back(name);
            decrypt.push_back(name);
        }
        SCOPED_TRACE(encrypt[0] + (kind.withKey ? " with key" : ""));

        ToolResult enc = lockbind(dir, encrypt);
        EXPECT_EQ(enc.exitCode, 0) << enc.err;
        // The 7 is the number of entries in `sizes`; adding one means changing this text and the
        // one for decrypting.
        EXPECT_EQ(enc.out, "Successfully encrypted 7 files!\n");
        for (size_t i = 0; i < originals.size(); ++i) {
            std::string path = dir.file("file" + std::to_string(sizes[i]) + ".dat");
            // Holds for the empty file as well: encrypting nothing still gives a file that is
            // recognised as encrypted.
            EXPECT_TRUE(plEncryptedStream::IsFileEncrypted(path));
            EXPECT_EQ(kindOf(path), kind.kind); // detected without the key
        }

        ToolResult dec = lockbind(dir, decrypt);
        EXPECT_EQ(dec.exitCode, 0) << dec.err;
        EXPECT_EQ(dec.out, "Successfully decrypted 7 files!\n");
        // Comparing whole contents also checks the length, so padding added to fill the last block
        // must be gone again.
        for (size_t i = 0; i < originals.size(); ++i)
            EXPECT_TRUE(
                TempDir::read(dir.file("file" + std::to_string(sizes[i]) + ".dat")) == originals[i])
                << sizes[i] << " bytes";
        EXPECT_EQ(filesIn(dir).size(), originals.size()); // no temporary files left behind
    }
}

// A missing key ends the whole run at once, unlike a file that cannot be opened, which is reported
// and passed over. A wrong key is noticed before anything is written.
TEST(Lockbind, KeyBasedFilesNeedTheRightKey)
{
    TempDir dir;
    dir.write("secret.dat", "for the right key only");
    dir.write("later.dat", "plain");
    ASSERT_EQ(lockbind(dir, { "droid", "-key", kKey, "secret.dat" }).exitCode, 0);
    // Kept to prove that the failed attempts below leave the encrypted file as it is, byte for
    // byte.
    const std::string encrypted = TempDir::read(dir.file("secret.dat"));

    ToolResult noKey = lockbind(dir, { "decrypt", "secret.dat", "later.dat" });
    EXPECT_EQ(noKey.exitCode, 1);
    EXPECT_EQ(noKey.err, "Error: Droid key not set!\n");
    EXPECT_EQ(noKey.out, ""); // the run ended before later.dat

    ToolResult noKeyEncrypt = lockbind(dir, { "droid", "later.dat" });
    EXPECT_EQ(noKeyEncrypt.exitCode, 1);
    EXPECT_EQ(noKeyEncrypt.err, "Error: Droid key not set!\n");
    EXPECT_EQ(TempDir::read(dir.file("later.dat")), "plain");

    ToolResult wrong = lockbind(dir, { "decrypt", "-key", kOtherKey, "secret.dat" });
    EXPECT_EQ(wrong.exitCode, 1);
    // rfind with position 0 can match only at the start, so this and the similar checks below test
    // for a prefix.
    EXPECT_EQ(wrong.err.rfind("Error opening secret.dat: ", 0), 0u) << wrong.err;
    EXPECT_NE(wrong.err.find("Wrong key"), std::string::npos) << wrong.err;
    EXPECT_EQ(TempDir::read(dir.file("secret.dat")), encrypted);

    // The key never shows, whatever happens.
    for (const ToolResult& r : { wrong,
             lockbind(dir, { "decrypt", "-verbose", "-verbose", "-key", kKey, "secret.dat" }) }) {
        for (const std::string& key : { kKey, kOtherKey }) {
            EXPECT_EQ(r.out.find(key), std::string::npos);
            EXPECT_EQ(r.err.find(key), std::string::npos);
            // Both keys begin with the same eight digits, so this also looks for a key printed in
            // part, as its first word.
            EXPECT_EQ(r.out.find(key.substr(0, 8)), std::string::npos);
        }
    }
    // The second run in the loop's list had the right key, so the file is plain again by now.
    EXPECT_EQ(TempDir::read(dir.file("secret.dat")), "for the right key only");
}

// AES files use no key from the command line. Two files with the same content, one encrypted with
// a key and one without, must come out identical, which shows that the key is dropped and not
// merely warned about.
TEST(Lockbind, AesIgnoresAKeyWithAWarning)
{
    TempDir dir;
    dir.write("a.dat", "same bytes");
    dir.write("b.dat", "same bytes");
    ToolResult plain = lockbind(dir, { "aes", "a.dat" });
    ToolResult keyed = lockbind(dir, { "aes", "--key", kKey, "b.dat" });
    EXPECT_EQ(plain.out, "Successfully encrypted 1 files!\n");
    EXPECT_EQ(
        keyed.out, "Warning: Ignoring key for AES encryption\nSuccessfully encrypted 1 files!\n");
    EXPECT_EQ(TempDir::read(dir.file("a.dat")), TempDir::read(dir.file("b.dat")));

    ToolResult dec = lockbind(dir, { "decrypt", "-key", kKey, "b.dat" });
    EXPECT_EQ(
        dec.out, "Warning: Ignoring key for AES decryption\nSuccessfully decrypted 1 files!\n");
    EXPECT_EQ(TempDir::read(dir.file("b.dat")), "same bytes");
}

// -verbose raises the level by one and -quiet lowers it by one. The runs build on each other:
// enc.txt is encrypted, decrypted, encrypted again beside plain.txt, and at last both are
// decrypted in silence.
TEST(Lockbind, VerbosityControlsTheChatter)
{
    TempDir dir;
    dir.write("plain.txt", "plain");
    dir.write("enc.txt", "to encrypt");
    ASSERT_EQ(lockbind(dir, { "xtea", "enc.txt" }).exitCode, 0);

    // One missing file among three sets the exit code but does not stop the run: enc.txt, named
    // after it, is still decrypted.
    ToolResult mixed
        = lockbind(dir, { "decrypt", "--verbose", "plain.txt", "missing.txt", "enc.txt" });
    EXPECT_EQ(mixed.exitCode, 1); // for missing.txt
    EXPECT_EQ(mixed.out,
        "File plain.txt not encrypted -- skipping!\n"
        "Decrypting enc.txt...\n"
        "Successfully decrypted 1 files!\n");
    EXPECT_EQ(mixed.err.rfind("Error opening missing.txt: ", 0), 0u) << mixed.err;

    // The warning comes once per file, hence two lines for two files. Neither carries a "-verbose"
    // line such as "Encrypting ...", as this run has the default level.
    ToolResult again = lockbind(dir, { "aes", "-key", kKey, "plain.txt", "enc.txt" });
    EXPECT_EQ(again.out,
        "Warning: Ignoring key for AES encryption\n"
        "Warning: Ignoring key for AES encryption\n"
        "Successfully encrypted 2 files!\n");
    // Options are accepted after the file names too. With nothing encrypted, there is no success
    // line either, even at this level.
    ToolResult skip = lockbind(dir, { "xtea", "plain.txt", "-verbose", "-verbose" });
    EXPECT_EQ(skip.out, "File plain.txt already encrypted -- skipping!\n");

    ToolResult quiet = lockbind(dir,
        { "decrypt", "-quiet", "-key", kKey, "plain.txt", "missing.txt", "enc.txt", "never.txt" });
    EXPECT_EQ(quiet.exitCode, 1); // silent, but the failures still count
    EXPECT_EQ(quiet.out, ""); // no warning, no skip line, no success line
    EXPECT_EQ(quiet.err, ""); // no open errors
    EXPECT_EQ(TempDir::read(dir.file("plain.txt")), "plain");
    EXPECT_EQ(TempDir::read(dir.file("enc.txt")), "to encrypt");

    // -verbose then -quiet cancel out.
    ASSERT_EQ(lockbind(dir, { "xtea", "plain.txt" }).exitCode, 0);
    ToolResult even = lockbind(dir, { "decrypt", "-verbose", "-quiet", "plain.txt" });
    EXPECT_EQ(even.out, "Successfully decrypted 1 files!\n");
}

// Outputs are tried as name.dat.out, then .out1, .out2 and so on. The first three are taken here
// in different ways, so the result has to land in name.dat.out3.
TEST(Lockbind, NoReplaceWritesTheFirstFreeName)
{
    TempDir dir;
    dir.write("name.dat", "original");
    dir.write("name.dat.out", "older output");
    dir.write("name.dat.out1", "another");
    chmod(dir.file("name.dat.out1").c_str(), 0); // unreadable, yet taken
    fs::create_symlink("nowhere", dir.file("name.dat.out2")); // a link to nothing is taken too

    ToolResult r = lockbind(dir, { "aes", "-noreplace", "-verbose", "name.dat" });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Encrypting name.dat.out3...\nSuccessfully encrypted 1 files!\n");
    EXPECT_EQ(TempDir::read(dir.file("name.dat")), "original");
    EXPECT_EQ(TempDir::read(dir.file("name.dat.out")), "older output");
    // Writing through the dangling link would have created its target, so the absence of "nowhere"
    // shows that the link was not followed.
    EXPECT_FALSE(fs::exists(dir.file("nowhere")));
    EXPECT_EQ(kindOf(dir.file("name.dat.out3")), plEncryptedStream::EncAes);

    // The suffix is added to the full name given, even one that already ends in .out3; the
    // original name is not worked out again.
    ToolResult back = lockbind(dir, { "decrypt", "-noreplace", "name.dat.out3" });
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(TempDir::read(dir.file("name.dat.out3.out")), "original");
    chmod(dir.file("name.dat.out1").c_str(), 0644);
}

// Replacing a file through a symbolic link must change the file it points to and leave the link a
// link. The mode 0640 is chosen so that falling back to a common default such as 0644 would be
// noticed.
TEST(Lockbind, ReplacingKeepsPermissionsAndLinks)
{
    TempDir dir;
    dir.write("real.dat", "linked data");
    chmod(dir.file("real.dat").c_str(), 0640);
    fs::create_symlink("real.dat", dir.file("link.dat"));
    ASSERT_EQ(lockbind(dir, { "xtea", "link.dat" }).exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(dir.file("link.dat")));
    EXPECT_TRUE(plEncryptedStream::IsFileEncrypted(dir.file("real.dat")));
    struct stat info;
    ASSERT_EQ(stat(dir.file("real.dat").c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and keeps the permission bits with setuid,
    // setgid and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(filesIn(dir), (std::vector<std::string> { "link.dat", "real.dat" }));
}

TEST(Lockbind, AFailedOutputIsReportedAndTheRunGoesOn)
{
    TempDir dir;
    // 256 KiB, four times the limit of 64 KiB set below, while the other two files stay far under
    // it.
    const std::string big = bytes(256 << 10, 7);
    dir.write("big.dat", big);
    // Too long for a temporary name derived from it, which is then shortened.
    std::string longName(245, 'n');
    // "-verbose" stands for the replacing mode here, since the mode takes up one argument in
    // either round.
    for (std::string mode : { "-verbose", "-noreplace" }) {
        // Written again in each round, because the first one replaces both small files with
        // encrypted ones.
        dir.write("short.dat", "short");
        dir.write(longName, "long");
        // A file size limit refuses the large output as a full disk would.
        ToolResult r = withFileSizeLimit(64 << 10, [&] {
            return lockbind(dir, { "xtea", mode, "big.dat", "short.dat", longName });
        });
        EXPECT_EQ(r.exitCode, 1);
        // The message names the file that was to be written, not the input, so it differs between
        // the modes.
        std::string target = mode == "-noreplace" ? "big.dat.out" : "big.dat";
        EXPECT_EQ(r.err.rfind("Error writing " + target + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
        // Searched for instead of compared, because -verbose puts further lines in front of it.
        EXPECT_NE(r.out.find("Successfully encrypted 2 files!\n"), std::string::npos) << r.out;
        EXPECT_TRUE(TempDir::read(dir.file("big.dat")) == big); // the input survives
        EXPECT_FALSE(fs::exists(dir.file("big.dat.out")));
        std::vector<std::string> expected = { "big.dat", longName, "short.dat" };
        if (mode == "-noreplace")
            expected = { "big.dat", longName, longName + ".out", "short.dat", "short.dat.out" };
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(filesIn(dir), expected);
        // In the replacing round neither file exists, and fs::remove then just returns false.
        for (const std::string& name : { std::string("short.dat.out"), longName + ".out" })
            fs::remove(dir.file(name));
    }

    // Root may write to a folder whatever its mode says, so the refusal could not be provoked.
    if (geteuid() != 0) {
        // Without write access to the folder the original stays as it was.
        fs::create_directory(dir.file("locked"));
        dir.write("locked/x.dat", "keep me");
        chmod(dir.file("locked").c_str(), 0555);
        ToolResult r = lockbind(dir, { "aes", "locked/x.dat" });
        // Write access comes back before the checks, because without it the entries of the folder
        // could not be removed.
        chmod(dir.file("locked").c_str(), 0755);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.rfind("Error writing locked/x.dat: ", 0), 0u) << r.err;
        EXPECT_EQ(TempDir::read(dir.file("locked/x.dat")), "keep me");
    }
}

TEST(Lockbind, ExitsWithOneWhenAnyFileFailed)
{
    TempDir dir;
    dir.write("a.dat", "a");
    dir.write("b.dat", "b");
    // Leaves b.dat plain and b.dat.out encrypted, the two states the cases below need.
    ASSERT_EQ(lockbind(dir, { "aes", "-noreplace", "b.dat" }).exitCode, 0);
    // The rows depend on their order. The first encrypts a.dat, the second finds it encrypted, and
    // the fourth decrypts both a.dat and b.dat.out although the file named between them is
    // missing.
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        { { "xtea", "a.dat" }, 0 },
        { { "xtea", "a.dat" }, 0 }, // skipped as already encrypted: no failure
        { { "decrypt", "b.dat" }, 0 }, // skipped as plain
        { { "decrypt", "a.dat", "missing.dat", "b.dat.out" }, 1 },
        { { "aes", "-quiet", "missing.dat" }, 1 },
    };
    for (const auto& c : cases) {
        ToolResult r = lockbind(dir, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << " " << c.args[1] << "\n" << r.err;
    }
    EXPECT_EQ(TempDir::read(dir.file("a.dat")), "a");
    EXPECT_EQ(TempDir::read(dir.file("b.dat.out")), "b");
}

// Bounds the memory of the tool by comparing its peak for a 1 MiB file with that for a 64 MiB
// file, in both directions.
TEST(Lockbind, MemoryDoesNotGrowWithTheFile)
{
    TempDir dir;
    dir.write("small.dat", bytes(1 << 20, 1));
    dir.write("large.dat", bytes(64 << 20, 2));
    // The largest resident size of any child so far, in KiB.
    auto peak = [] {
        struct rusage usage;
        // This figure is the maximum over the children waited for so far and never falls, so the
        // small file has to be handled before the large one.
        getrusage(RUSAGE_CHILDREN, &usage);
        return long(usage.ru_maxrss);
    };
    for (const char* action : { "aes", "decrypt" })
        ASSERT_EQ(lockbind(dir, { action, "small.dat" }).exitCode, 0);
    const long small = peak();
    for (const char* action : { "aes", "decrypt" })
        ASSERT_EQ(lockbind(dir, { action, "large.dat" }).exitCode, 0);
    // 16 * 1024 KiB is 16 MiB, a quarter of the large file, so a tool that read it whole would go
    // well past the bound.
    EXPECT_LT(peak() - small, 16 * 1024) << "KiB more for a file 63 MiB larger";
}

TEST(Lockbind, AStoppedRunLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::string original = bytes(64 << 20, 3);
    dir.write("big.dat", original);
    // SIGKILL cannot be caught, so cleaning up in a signal handler is not enough to pass this
    // round.
    for (int sig : { SIGTERM, SIGINT, SIGHUP, SIGKILL }) {
        SCOPED_TRACE(strsignal(sig));
        StoppedRun run;
        // A run may finish before the signal reaches it in the middle of writing, so up to five
        // tries are made.
        for (int attempt = 0; attempt < 5 && !run.caught; ++attempt)
            run = stopToolMidWrite(LOCKBIND_PATH, { "aes", "big.dat" }, dir.path().string(), sig);
        ASSERT_TRUE(run.caught);
        // The tool must die of the signal itself; ending with an ordinary exit code, even a
        // failing one, does not count.
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == sig) << run.status;
        EXPECT_EQ(filesIn(dir), std::vector<std::string> { "big.dat" });
        // Stopped at the very end, the result may be in place, whole.
        if (plEncryptedStream::IsFileEncrypted(dir.file("big.dat"))) {
            ASSERT_EQ(lockbind(dir, { "decrypt", "big.dat" }).exitCode, 0);
        }
        // Whichever way the round ended, the original is back, ready for the next signal.
        EXPECT_TRUE(TempDir::read(dir.file("big.dat")) == original);
    }
}

TEST(Lockbind, DamagedInputIsReportedAndLeftAlone)
{
    TempDir dir;
    dir.write("cut.dat", std::string(5000, 'c'));
    dir.write("good.dat", "good");
    ASSERT_EQ(lockbind(dir, { "aes", "cut.dat", "good.dat" }).exitCode, 0);
    // 3000 bytes are fewer than the 5000 that went in, so data is missing whatever the encrypted
    // format adds.
    std::string damaged = TempDir::read(dir.file("cut.dat")).substr(0, 3000);
    dir.write("cut.dat", damaged);

    ToolResult r = lockbind(dir, { "decrypt", "cut.dat", "good.dat" });
    EXPECT_EQ(r.exitCode, 1);
    // The damage is found while opening, before any output is written, so it is reported as an
    // open error and good.dat still gets its turn.
    EXPECT_EQ(r.err.rfind("Error opening cut.dat: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("truncated"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "Successfully decrypted 1 files!\n");
    EXPECT_EQ(TempDir::read(dir.file("cut.dat")), damaged);
    EXPECT_EQ(TempDir::read(dir.file("good.dat")), "good");
}
