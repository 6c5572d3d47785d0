/*
 * Runs the Versionshift program on small sample pages and checks its report, its exit code and the
 * converted pages, which are loaded again with plResManager to learn their version. An output is
 * named after its input plus a suffix for the target, so a.prp becomes a.prp.moul. The later tests
 * cover runs that fail or are stopped by a signal: pages converted earlier stay, later ones are
 * not started, and no partial file remains.
 */
#include "SampleAge.h"
#include "TempDir.h"
#include "ToolRun.h"

#include "Objects/plRawKeyedObject.h"
#include "ResManager/plResManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

const char* const kUsage = "Usage:  Versionshift [-to???] [-help] filename [filename] [...]\n\n"
                           "  -toprime  Converts to Prime format (63.11) (Default)\n"
                           "  -topots   Converts to Path of the Shell format (63.12)\n"
                           "  -tomoul   Converts to Uru Live format\n"
                           "  -toeoa    Converts to Myst V: End of Ages format\n"
                           "  -tohex    Converts to Hex Isle format\n"
                           "  -touniv   Converts to Universal format\n"
                           "  -help     Displays this screen\n\n";

ToolResult run(const TempDir& dir, const std::vector<std::string>& args)
{
    return runTool(VERSIONSHIFT_PATH, args, dir.path().string());
}

// Loads the page in a manager of its own and returns the version found there. The manager ends
// with this function, so the object count is copied out and the page is not returned.
uint32_t versionOf(const std::string& path, unsigned* objects = nullptr)
{
    plResManager mgr;
    plPageInfo* page = mgr.ReadPage(path);
    if (objects)
        *objects = page->getNumObjects();
    return mgr.getVer();
}

/// A PotS page of raw objects of about 32 MiB, which takes a while to write.
void writeLargePage(const std::string& path)
{
    plResManager mgr;
    mgr.setVer(PlasmaVer::PotS, true);
    auto* page = new plPageInfo("Large", "Page");
    // The location is set before the page is added, and the objects below are filed under that
    // same location.
    page->setLocation(plLocation(77, 1));
    mgr.AddPage(page);
    // 512 objects of 64 KiB (64 << 10 = 65536 bytes) make 32 MiB. The fill byte wraps, so object
    // 256 is filled with 0 like object 0.
    for (int i = 0; i < 512; ++i) {
        auto* obj = new plRawKeyedObject(i % 2 ? 0x004E : 0x0051);
        obj->setData(std::vector<uint8_t>(64 << 10, uint8_t(i)));
        obj->init(plString::Format("Object %d", i));
        mgr.AddObject(page->getLocation(), obj);
    }
    mgr.WritePage(path, page);
}

class VersionshiftTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two small pages of the sample age in PotS, copied to short names.
        std::vector<std::string> written = WriteSampleAge(dir.path().string(), PlasmaVer::PotS);
        fs::copy_file(written[1], dir.file("a.prp"));
        fs::copy_file(written[2], dir.file("b.prp"));
    }
    TempDir dir;
};

} // namespace

TEST_F(VersionshiftTest, UsageAndOptionErrors)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        { {}, 0, kUsage, "" },
        { { "-help" }, 0, kUsage, "" },
        { { "--help" }, 0, kUsage, "" },
        { { "-tomoul", "-help", "a.prp" }, 0, kUsage, "" },
        { { "-tofoo", "a.prp" }, 1, "", "Error: Unrecognized option -tofoo" },
        { { "-x" }, 1, "", "Error: Unrecognized option -x" },
    };
    for (const Case& c : cases) {
        ToolResult r = run(dir, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.args);
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // The case with -tomoul, -help and a.prp must only show the usage; the page after -help is not
    // converted.
    EXPECT_FALSE(fs::exists(dir.file("a.prp.moul")));
}

TEST_F(VersionshiftTest, ReportsEachPageAndNamesOutputsByTarget)
{
    unsigned count = 0;
    versionOf(dir.file("a.prp"), &count);
    // A target option applies to the pages after it until the next one, so a.prp goes to PotS and
    // b.prp to MOUL. Two leading dashes are accepted as well.
    ToolResult r = run(dir, { "-topots", "a.prp", "--tomoul", "b.prp" });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The number in brackets packs both parts of the location: 77 is 0x4D in the upper half and
    // the page number is in the lower half, so 77;3 gives 004D0003. The same count is expected for
    // keys, objects read and objects written.
    plString expected
        = plString::Format("PageID: 77;0 (004D0000)\nPage Flags: 0\nAge Name: Sample Cove\n"
                           "Page Name: Beach\nPlasma Version: PotS\nKeyring: %u keys\n"
                           "Objects Read: %u\nObjects Written: %u\n\n",
            count, count, count);
    EXPECT_EQ(r.out.find(expected.str()), 0u) << r.out;
    EXPECT_NE(r.out.find("PageID: 77;3 (004D0003)\nPage Flags: 1\nAge Name: Sample Cove\n"
                         "Page Name: Café Hall\nPlasma Version: PotS\n"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Done!  Successfully transcoded 2 files!\n"), std::string::npos);
    unsigned objects = 0;
    EXPECT_EQ(versionOf(dir.file("a.prp.pots"), &objects), uint32_t(PlasmaVer::PotS));
    EXPECT_EQ(objects, count);
    EXPECT_EQ(versionOf(dir.file("b.prp.moul")), uint32_t(PlasmaVer::MOUL));
    // Converting a PotS page to PotS must reproduce it byte for byte.
    EXPECT_EQ(TempDir::read(dir.file("a.prp.pots")), TempDir::read(dir.file("a.prp")));
}

TEST_F(VersionshiftTest, DefaultTargetAndEveryShortName)
{
    // The first a.prp has no option before it and so gets the default, Prime. The final number
    // counts conversions and not distinct files: a.prp counts four times and b.prp once, which
    // makes 5.
    ToolResult r = run(dir,
        { "a.prp", "-toeoa", "a.prp", "-tohex", "a.prp", "-touniv", "a.prp", "-toprime", "b.prp" });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(versionOf(dir.file("a.prp.prime")), uint32_t(PlasmaVer::Prime));
    EXPECT_EQ(versionOf(dir.file("a.prp.eoa")), uint32_t(PlasmaVer::EoA));
    EXPECT_EQ(versionOf(dir.file("a.prp.hex")), uint32_t(PlasmaVer::HexIsle));
    EXPECT_EQ(versionOf(dir.file("a.prp.universal")), uint32_t(PlasmaVer::Universal));
    EXPECT_EQ(versionOf(dir.file("b.prp.prime")), uint32_t(PlasmaVer::Prime));
    EXPECT_NE(r.out.find("Done!  Successfully transcoded 5 files!\n"), std::string::npos);
    // Converting a converted page names the version it was read in.
    ToolResult again = run(dir, { "-topots", "a.prp.eoa" });
    EXPECT_NE(again.out.find("Plasma Version: EoA\n"), std::string::npos) << again.out;
}

TEST_F(VersionshiftTest, APageOfAnotherVersionIsReportedAsUnknown)
{
    {
        plResManager mgr;
        plPageInfo* page = mgr.ReadPage(dir.file("b.prp"));
        // The version is changed after reading, so the page is written under a number that the
        // tool has no name for. It is still converted, and only the report says "Unknown".
        mgr.setVer(0x20050000, true);
        mgr.WritePage(dir.file("odd.prp"), page);
    }
    ToolResult r = run(dir, { "odd.prp" });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Plasma Version: Unknown\n"), std::string::npos) << r.out;
}

TEST_F(VersionshiftTest, AFailingPageEndsTheRunAndKeepsEarlierOutputs)
{
    dir.write("bad.prp", "not a page at all");
    // The bad page stands in the middle, so one run shows both that a.prp is already converted and
    // that b.prp is never started.
    ToolResult r = run(dir, { "a.prp", "bad.prp", "b.prp" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(fs::exists(dir.file("a.prp.prime")));
    EXPECT_FALSE(fs::exists(dir.file("b.prp.prime")));
    EXPECT_NE(r.err.find("bad.prp: Not a page file"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Done!"), std::string::npos);

    ToolResult missing = run(dir, { "nowhere.prp" });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("nowhere.prp"), std::string::npos);
}

TEST_F(VersionshiftTest, AWriteFailureIsLoggedAndEndsWithExitOne)
{
    fs::create_directory(dir.file("a.prp.moul")); // the output name is taken by a folder
    ToolResult r = run(dir, { "-tomoul", "a.prp", "b.prp" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("a.prp.moul"), std::string::npos) << r.err;
    // The page was read and reported before the write failed, so the report stops between these
    // two lines.
    EXPECT_NE(r.out.find("Objects Read: "), std::string::npos);
    EXPECT_EQ(r.out.find("Objects Written"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.file("b.prp.moul")));
    EXPECT_TRUE(fs::is_directory(dir.file("a.prp.moul")));
}

TEST_F(VersionshiftTest, AnOutputNameTooLongIsRefusedNotCut)
{
    // 250 + 4 gives 254 characters, still a valid file name where the limit is 255. Adding
    // ".universal" makes 264, which is too long.
    std::string longName(250, 'n');
    longName += ".prp";
    fs::copy_file(dir.file("a.prp"), dir.file(longName));
    ToolResult r = run(dir, { "-touniv", longName });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("too long"), std::string::npos) << r.err;
    // An output name cut to 255 characters would be the long name plus a dot. The input itself has
    // no such dot at the end, so it does not match.
    for (auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(longName + "."), std::string::npos);
}

TEST_F(VersionshiftTest, TheSamePageTwiceReplacesTheFirstLoad)
{
    unsigned count = 0;
    versionOf(dir.file("a.prp"), &count);
    std::string keyring = plString::Format("Keyring: %u keys\n", count).str();
    // Both loads have the same location. A second keyring line with the same count shows that the
    // keys of the second load were not added to those of the first.
    ToolResult r = run(dir, { "a.prp", "-tomoul", "a.prp" });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Done!  Successfully transcoded 2 files!\n"), std::string::npos);
    size_t first = r.out.find(keyring);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(r.out.find(keyring, first + 1), std::string::npos);
}

TEST_F(VersionshiftTest, AStoppedRunLeavesNoTemporaryFile)
{
    writeLargePage(dir.file("large.prp"));
    // Taken after the large page is written, so the list already contains it and any other name
    // found later was left by the tool.
    const std::vector<std::string> before = TempDir::namesIn(dir.path());
    // SIGKILL cannot be caught, so a clean folder after it cannot depend on a signal handler that
    // deletes the file.
    for (int sig : { SIGTERM, SIGINT, SIGHUP, SIGKILL }) {
        SCOPED_TRACE(strsignal(sig));
        StoppedRun stopped;
        // The tool may finish before the signal reaches it, so a missed attempt is repeated, up to
        // five times.
        for (int attempt = 0; attempt < 5 && !stopped.caught; ++attempt)
            stopped = stopToolMidWrite(
                VERSIONSHIFT_PATH, { "-tomoul", "large.prp" }, dir.path().string(), sig);
        ASSERT_TRUE(stopped.caught);
        // The process must have died from this very signal; catching it and then leaving with an
        // exit code would not pass.
        EXPECT_TRUE(WIFSIGNALED(stopped.status) && WTERMSIG(stopped.status) == sig)
            << stopped.status;
        // Stopped at the very end, the converted page may be in place, whole.
        std::vector<std::string> after = TempDir::namesIn(dir.path());
        if (std::find(after.begin(), after.end(), "large.prp.moul") != after.end()) {
            EXPECT_EQ(versionOf(dir.file("large.prp.moul")), uint32_t(PlasmaVer::MOUL));
            fs::remove(dir.file("large.prp.moul"));
            after = TempDir::namesIn(dir.path());
        }
        EXPECT_EQ(after, before);
    }
}
