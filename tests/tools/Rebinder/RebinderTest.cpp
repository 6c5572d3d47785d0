/*
 * Drives the Rebinder executable through its three jobs: unpacking a page into a header file and
 * object files, building a page from them, and repacking a page in place. Pages come from sample
 * writers or the resource manager, and snapshots taken before and after show whether objects and
 * keys survived. The unpack has to come first where a page is rebuilt, since it makes both the
 * .prd file and the object folder. Other tests feed in damaged or awkward input and check that the
 * page and the surrounding folders stay as they were.
 */
#include "PageSnapshot.h"
#include "SampleAge.h"
#include "TempDir.h"
#include "ToolRun.h"

#include "Objects/plRawKeyedObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

ToolResult run(const TempDir& dir, const std::vector<std::string>& args)
{
    return runTool(REBINDER_PATH, args, dir.path().string());
}

// Writes a whole sample age into src, which must exist already, and copies the second file it
// reports to the given name. copy_file throws if the target exists, so a name can be used once per
// folder.
std::string samplePage(const TempDir& dir, PlasmaVer ver, const char* name)
{
    std::vector<std::string> written = WriteSampleAge(dir.file("src"), ver);
    fs::copy_file(written[1], dir.file(name));
    return dir.file(name);
}

// Rebuilds the folder name that the tool derives from the page itself, not from the file name:
// age, page and PRP joined by underscores.
std::string objectFolder(const TempDir& dir)
{
    return dir.file(
        std::string(SampleAgeInfo::AgeName()) + "_" + SampleAgeInfo::MainPage() + "_PRP");
}

class RebinderTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(dir.file("src")); }
    TempDir dir;
};

} // namespace

TEST_F(RebinderTest, CommandLineCases)
{
    samplePage(dir, PlasmaVer::PotS, "page.prp");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        bool usage;
        const char* err;
    };
    // No arguments and too many names both print the usage with exit code 0, while an unknown
    // option prints it with exit code 1. The last case has no option, so the .prd suffix alone
    // makes the tool read a header file.
    const Case cases[] = {
        { {}, 0, true, "" },
        { { "-x", "a", "b" }, 0, true, "" },
        { { "-q", "page.prp" }, 1, true, "" },
        { { "-x", "missing.prp" }, 1, false, "Error opening missing.prp for reading!" },
        { { "missing.prd" }, 1, false, "Error opening missing.prd for reading!" },
    };
    for (const Case& c : cases) {
        ToolResult r = run(dir, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.args);
        // The usage must start the output when it is expected, at position 0, and must be absent
        // otherwise.
        EXPECT_EQ(
            r.out.find("Usage: Rebinder [-x|-r] filename.prp\n       Rebinder [-c] filename.prd\n\n"
                       "If you're not handy with a hex editor, turn back now!\n"),
            c.usage ? 0u : std::string::npos);
        EXPECT_EQ(r.err, c.err) << testing::PrintToString(c.args);
    }
    ToolResult help = run(dir, {});
    EXPECT_NE(help.out.find("    [2:2] Plasma Version [Major:Minor] (Use 0 for EOA)\n"),
        std::string::npos);
    EXPECT_NE(help.out.find("Objects are read from Age_Page_PRP\\*.po\n\n"), std::string::npos);
}

TEST_F(RebinderTest, UnpackAndCreateKeepObjectsAndKeysInEveryLayout)
{
    struct Case {
        PlasmaVer ver;
        int16_t major, minor;
    };
    const Case cases[] = { { PlasmaVer::Prime, 63, 11 }, { PlasmaVer::PotS, 63, 12 },
        { PlasmaVer::MOUL, 70, 0 }, { PlasmaVer::EoA, -1, 1 }, { PlasmaVer::HexIsle, -1, 2 },
        { PlasmaVer::Universal, 0x7FFF, 0x7FFF } };
    for (const Case& c : cases) {
        // A fresh folder per layout, because every round uses the names page.prp and page.prd and
        // the same object folder.
        TempDir work;
        fs::create_directory(work.file("src"));
        std::string page = samplePage(work, c.ver, "page.prp");
        std::vector<ObjectSnapshot> before = PageSnapshot(page);
        ToolResult x = runTool(REBINDER_PATH, { "-x", "page.prp" }, work.path().string());
        ASSERT_EQ(x.exitCode, 0) << x.err;
        EXPECT_EQ(x.out, "");

        // The header file, byte for byte.
        std::string prd = TempDir::read(work.file("page.prd"));
        std::string age = SampleAgeInfo::AgeName(), pageName = SampleAgeInfo::MainPage();
        // The explicit length of 4 keeps the zero byte, which would otherwise end the string after
        // PRD.
        std::string expected("PRD\0", 4);
        // Appends the low byte first. Version 63 becomes 3F 00, and -1, cast to 0xFFFF, becomes FF
        // FF.
        auto put16 = [&](uint16_t v) { expected += char(v & 0xFF), expected += char(v >> 8); };
        put16(uint16_t(age.size()));
        expected += age;
        put16(uint16_t(pageName.size()));
        expected += pageName;
        put16(uint16_t(c.major));
        put16(uint16_t(c.minor));
        // The location is a 32-bit value, written as its low half and then its high half, which
        // gives the same bytes as one little-endian write.
        uint32_t id = plLocation(SampleAgeInfo::SeqPrefix(), 0).unparse();
        put16(uint16_t(id));
        put16(uint16_t(id >> 16));
        put16(0);
        EXPECT_EQ(prd, expected) << PlasmaVer::GetName(c.ver);

        // With the page gone, the snapshot taken below can only come from the file the tool
        // creates.
        fs::remove(page);
        ToolResult create = runTool(REBINDER_PATH, { "-c", "page.prd" }, work.path().string());
        ASSERT_EQ(create.exitCode, 0) << create.err;
        PlasmaVer ver;
        // Full equality is used here, so a rebuilt page has to match the original snapshots and
        // not just hold the same objects. The call also reports the version found in the page.
        EXPECT_EQ(PageSnapshot(page, &ver), before) << PlasmaVer::GetName(c.ver);
        EXPECT_EQ(uint32_t(ver), uint32_t(c.ver));
    }
}

TEST_F(RebinderTest, RepackInPlaceLeavesNoTemporaryFiles)
{
    std::string page = samplePage(dir, PlasmaVer::MOUL, "page.prp");
    std::vector<ObjectSnapshot> before = PageSnapshot(page);
    ToolResult r = run(dir, { "page.prp" });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(PageSnapshot(page), before);
    // Repacking goes through no leftover header file or object folder that a user would have to
    // clear away.
    EXPECT_FALSE(fs::exists(dir.file("page.prd")));
    EXPECT_FALSE(fs::exists(objectFolder(dir)));
    size_t files = 0;
    // Adds 1 for a regular file and 0 for a folder, so src is not counted and page.prp must be the
    // only file.
    for (auto& entry : fs::directory_iterator(dir.path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(RebinderTest, ObjectFilesAreNamedByClassAndCleanedName)
{
    samplePage(dir, PlasmaVer::PotS, "page.prp");
    ASSERT_EQ(run(dir, { "-x", "page.prp" }).exitCode, 0);
    EXPECT_TRUE(fs::exists(objectFolder(dir) + "/[0002]Plain Keyed.po"));
    // The colon in Exclude: Rocks is replaced by an underscore in the file name, while the space
    // is kept.
    EXPECT_TRUE(fs::exists(objectFolder(dir) + "/[00A4]Exclude_ Rocks.po"));
    std::string po = TempDir::read(objectFolder(dir) + "/[00A4]Exclude_ Rocks.po");
    ASSERT_GE(po.size(), 2u);
    // An object file starts with its class number, low byte first, so A4 00 reads as 0x00A4. The
    // casts matter because a signed char would turn A4 into a negative number.
    EXPECT_EQ(uint8_t(po[0]) | (uint8_t(po[1]) << 8), 0x00A4);
}

TEST_F(RebinderTest, NamesThatCleanAlikeStayApart)
{
    {
        plResManager mgr;
        mgr.setVer(PlasmaVer::PotS, true);
        auto* page = new plPageInfo("Clash", "Names");
        page->setLocation(plLocation(9, 9));
        mgr.AddPage(page);
        for (const char* name : { "a/b", "a:b", "a?b" }) {
            auto* obj = new plRawKeyedObject(0x7C);
            // The body is the one character in which the names differ, so objects swapped during
            // the round trip would be caught by the final comparison.
            obj->setData({ uint8_t(name[1]) });
            obj->init(name);
            mgr.AddObject(page->getLocation(), obj);
        }
        mgr.WritePage(dir.file("clash.prp"), page);
    }
    std::vector<ObjectSnapshot> before = PageSnapshot(dir.file("clash.prp"));
    ASSERT_EQ(run(dir, { "-x", "clash.prp" }).exitCode, 0);
    size_t files = 0;
    for (auto& entry : fs::directory_iterator(dir.file("Clash_Names_PRP"))) {
        (void)entry;
        ++files;
    }
    // The names differ only in characters that get cleaned, so without a way to keep them apart a
    // later object would overwrite an earlier one and fewer than three files would remain.
    EXPECT_EQ(files, 3u);
    fs::remove(dir.file("clash.prp"));
    ASSERT_EQ(run(dir, { "clash.prd" }).exitCode, 0);
    EXPECT_EQ(PageSnapshot(dir.file("clash.prp")), before);
}

TEST_F(RebinderTest, BadHeaderFilesAreRefusedAndLeaveThePageAlone)
{
    std::string page = samplePage(dir, PlasmaVer::PotS, "page.prp");
    std::string pageBytes = TempDir::read(page);
    dir.write("page.prd", "NOPE");
    ToolResult bad = run(dir, { "-c", "page.prd" });
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "Error: Invalid input file!\n");

    // The header names age A and page P and is otherwise zero, so it gets past the signature and
    // fails on version 0.0. The explicit length preserves the embedded zero bytes.
    std::string zero("PRD\0\1\0A\1\0P\0\0\0\0", 15);
    zero += std::string(6, '\0');
    dir.write("page.prd", zero);
    ToolResult version = run(dir, { "page.prd" });
    EXPECT_EQ(version.exitCode, 1);
    EXPECT_EQ(version.err, "Error: Invalid Plasma version: 0.0\n");

    // The length field promises five characters but only three follow, so the input ends inside
    // the age name.
    dir.write("page.prd", std::string("PRD\0\5\0Sam", 9));
    ToolResult cut = run(dir, { "page.prd" });
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_NE(cut.err.find("page.prd"), std::string::npos) << cut.err;
    EXPECT_EQ(TempDir::read(page), pageBytes);
}

TEST_F(RebinderTest, AnObjectFolderWithObjectFilesIsRefusedOrWarnedAbout)
{
    std::string page = samplePage(dir, PlasmaVer::PotS, "page.prp");
    ASSERT_EQ(run(dir, { "-x", "page.prp" }).exitCode, 0);
    // Unpacking again over existing object files only warns and still succeeds, whereas the repack
    // below refuses to run and leaves the page untouched.
    ToolResult again = run(dir, { "-x", "page.prp" });
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.err.find("Warning: The object folder"), std::string::npos);
    std::string before = TempDir::read(page);
    ToolResult repack = run(dir, { "-r", "page.prp" });
    EXPECT_EQ(repack.exitCode, 1);
    EXPECT_NE(repack.err.find("Error: The object folder"), std::string::npos);
    EXPECT_EQ(TempDir::read(page), before);
}

TEST_F(RebinderTest, BrokenInputsEndWithAMessageNamingTheFile)
{
    std::string page = samplePage(dir, PlasmaVer::PotS, "page.prp");
    dir.write("junk.prp", "definitely not a page");
    ToolResult junk = run(dir, { "-x", "junk.prp" });
    EXPECT_EQ(junk.exitCode, 1);
    EXPECT_NE(junk.err.find("junk.prp"), std::string::npos) << junk.err;

    ASSERT_EQ(run(dir, { "-x", "page.prp" }).exitCode, 0);
    std::string broken = objectFolder(dir) + "/[0002]Plain Keyed.po";
    TempDir::read(broken);
    {
        // The temporary stream is closed at the end of the statement, so the one-byte file is
        // complete before the tool reads it.
        std::ofstream(broken, std::ios::binary | std::ios::trunc) << "x";
    }
    ToolResult badObject = run(dir, { "-c", "page.prd" });
    EXPECT_EQ(badObject.exitCode, 1);
    // The message must name the damaged object file, not just the page.prd given on the command
    // line.
    EXPECT_NE(badObject.err.find("Plain Keyed.po"), std::string::npos) << badObject.err;
}

TEST_F(RebinderTest, NamesFromThePageCannotPutTheObjectFolderElsewhere)
{
    // The tool runs one level down, so a folder made from ../Escape would appear directly in the
    // temporary folder, where the last loop looks.
    fs::create_directory(dir.file("work"));
    WriteNamedPage(dir.file("work/hostile.prp"), "../Escape", "Sub/Page");
    const std::string page = dir.file("work/hostile.prp");
    std::vector<ObjectSnapshot> before = PageSnapshot(page);
    // The repack comes before the unpack, because the object folder that -x leaves behind would
    // get in its way.
    ToolResult repack = runTool(REBINDER_PATH, { "hostile.prp" }, dir.file("work"));
    ASSERT_EQ(repack.exitCode, 0) << repack.err;
    EXPECT_EQ(PageSnapshot(page), before);

    ToolResult extract = runTool(REBINDER_PATH, { "-x", "hostile.prp" }, dir.file("work"));
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    EXPECT_TRUE(fs::exists(dir.file("work/.._Escape_Sub_Page_PRP/[007C]Thing.po")));
    // The top level may hold only work and the src folder made by SetUp. Another entry would mean
    // that a name from the page had led outside.
    for (auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename() == "work" || entry.path().filename() == "src")
            << entry.path();
}
