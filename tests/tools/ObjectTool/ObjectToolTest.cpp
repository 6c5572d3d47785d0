/*
 * Runs the ObjectTool executable on a small page built afresh for each test and checks its exit
 * codes, its messages and what it leaves on disk. The fixture writes the page through the resource
 * manager and keeps its bytes, so a test can show that a refused command changed nothing.
 * Successful edits are judged by reading the page back as snapshots and comparing them with
 * earlier ones. Steps within a test build on one another: an object is extracted before it is
 * deleted, and deleted before it can be added back.
 */
#include "PageSnapshot.h"
#include "SampleAge.h"
#include "TempDir.h"
#include "ToolRun.h"

#include "Objects/Scene/plSceneNode.h"
#include "Objects/plRawCreatable.h"
#include "Objects/plRawKeyedObject.h"
#include "PRC/pfPrcParser.h"
#include "Stream/hsFileStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace {

ToolResult run(const TempDir& dir, const std::vector<std::string>& args)
{
    return runTool(OBJECTTOOL_PATH, args, dir.path().string());
}

// The same objects under the same keys, whatever IDs the writer gave them.
void expectSameObjects(
    const std::vector<ObjectSnapshot>& after, const std::vector<ObjectSnapshot>& before)
{
    // A failed ASSERT_EQ returns from this helper alone, so the calling test carries on. Here it
    // keeps before[i] in range.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        // Objects are paired by position, so the same objects in another order fail too.
        // sameObject stands in for full equality because an object that was added back may carry a
        // new ID.
        EXPECT_TRUE(after[i].uoid.sameObject(before[i].uoid)) << after[i].uoid.toString().c_str();
        EXPECT_EQ(after[i].body, before[i].body) << after[i].uoid.toString().c_str();
    }
}

class ObjectToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A small page of raw objects with awkward names.
        plResManager mgr;
        mgr.setVer(PlasmaVer::MOUL, true);
        auto* page = new plPageInfo("Tool Age", "Tool Page");
        page->setLocation(plLocation(12, 1));
        mgr.AddPage(page);
        const char* names[] = { "Door", "Two Words", "../escape", "Exclude: Rocks" };
        for (const char* name : names) {
            auto* obj = new plRawKeyedObject(0x7C);
            obj->setData(SampleContext::Filler(40, uint32_t(strlen(name))));
            obj->init(name);
            mgr.AddObject(page->getLocation(), obj);
        }
        // A scene node (class 0) of the same name as a modifier, which a
        // misread class would reach.
        auto* node = new plSceneNode;
        node->init("Door");
        mgr.AddObject(page->getLocation(), node);
        mgr.WritePage(dir.file("page.prp"), page);
        // Has to follow WritePage, which creates the file. Tests compare the page with these exact
        // bytes to detect a change.
        original = TempDir::read(dir.file("page.prp"));
    }
    TempDir dir;
    std::string original;
};

} // namespace

TEST_F(ObjectToolTest, CommandLineErrors)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    };
    // The del cases tell a failed parse from a failed lookup. 4095 is a valid number, so the tool
    // searches and reports that it could not find the object, while the trailing letter in 0x7Cz
    // makes the type an unknown class name. A misspelt class must not fall back to class 0,
    // because the page holds a scene node called Door that would then be deleted.
    const Case cases[] = {
        { {}, 1, "Usage: " },
        { { "--help" }, 0, "Usage: " },
        { { "page.prp" }, 1, "Usage: " },
        { { "extract", "plResponderModifier:Door" }, 1, "Usage: " },
        { { "page.prp", "-o" }, 1, "Missing output filename\n" },
        { { "page.prp", "add" }, 1, "Missing input filename\n" },
        { { "page.prp", "del" }, 1, "Missing object specifier\n" },
        { { "page.prp", "extract" }, 1, "Missing object specifier\n" },
        { { "page.prp", "--bogus" }, 1,
            "Unrecognized option: --bogus\nSee --help for usage details\n" },
        { { "page.prp", "other.prp", "del", "x:y" }, 1,
            "Unknown action: other.prp\nSee --help for usage details\n" },
        { { "page.prp", "del", "plResponderModifier:\"Two" }, 1, "Error: Unterminated string\n" },
        { { "page.prp", "del", "plResponderModifier:Nobody" }, 1,
            "Could not find plResponderModifier:Nobody\n" },
        { { "page.prp", "del", "4095:Door" }, 1, "Could not find 4095:Door\n" },
        // A type that is neither a class name nor a number names no class.
        { { "page.prp", "del", "plResponderModifer:Door" }, 1,
            "Error: Unknown class name: plResponderModifer\n" },
        { { "page.prp", "extract", "Door" }, 1, "Error: Unknown class name: Door\n" },
        { { "page.prp", "del", "0x7Cz:Door" }, 1, "Error: Unknown class name: 0x7Cz\n" },
        { { "page.prp", "del", ":Door" }, 1, "Error: Unknown class name: \n" },
        { { "missing.prp", "del", "plSceneNode:y" }, 1, "missing.prp" },
    };
    for (const Case& c : cases) {
        ToolResult r = run(dir, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.args);
        // A fragment is enough here, since the usage text runs on well past its first word.
        EXPECT_NE(r.err.find(c.err), std::string::npos)
            << testing::PrintToString(c.args) << " -> " << r.err;
    }
    // One comparison after the loop covers all the cases: if a failing del had changed the page,
    // the bytes would differ here.
    EXPECT_EQ(TempDir::read(dir.file("page.prp")), original);
    ToolResult help = run(dir, { "--help" });
    EXPECT_NE(help.err.find("    extract type:object Extract an object (.po) from the PRP\n\n"),
        std::string::npos);
}

TEST_F(ObjectToolTest, ExtractDeleteAndAddRoundTrip)
{
    std::vector<ObjectSnapshot> before = PageSnapshot(dir.file("page.prp"));
    ToolResult extract = run(dir, { "page.prp", "extract", "plResponderModifier:Door" });
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    // The default name is the class number as four hex digits in brackets, then the object name,
    // so 0x7C and Door give [007C]Door.po.
    ASSERT_TRUE(fs::exists(dir.file("[007C]Door.po")));
    // The object was extracted by class name and is deleted by class number, so both spellings
    // have to reach the same object.
    ToolResult del = run(dir, { "page.prp", "del", "0x7C:Door" });
    ASSERT_EQ(del.exitCode, 0) << del.err;
    // The scene node of the same name does not stop the modifier coming back.
    EXPECT_EQ(PageSnapshot(dir.file("page.prp")).size(), before.size() - 1);
    ToolResult add = run(dir, { "page.prp", "add", "[007C]Door.po" });
    ASSERT_EQ(add.exitCode, 0) << add.err;
    // The page is back to five objects, and the restored Door must match in body as well as in
    // key.
    expectSameObjects(PageSnapshot(dir.file("page.prp")), before);
}

TEST_F(ObjectToolTest, PrcExtractAndAdd)
{
    // The quoted name arrives as two arguments, as a shell splitting on spaces would pass it. The
    // tool has to join them with a space to find Two Words. The second extract below passes the
    // same name as one argument.
    ToolResult extract
        = run(dir, { "page.prp", "extract", "plResponderModifier:\"Two", "Words\"", "--prc" });
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    std::string text = TempDir::read(dir.file("[007C]Two Words.prc"));
    // Parsing the extracted text shows that it is well formed and that the root element is named
    // after the class.
    pfPrcParser parser;
    parser.readText(text.data(), text.size());
    EXPECT_EQ(parser.getRoot()->getName(), "plResponderModifier");

    std::vector<ObjectSnapshot> before = PageSnapshot(dir.file("page.prp"));
    ASSERT_EQ(run(dir, { "page.prp", "del", "plResponderModifier:\"Two", "Words\"" }).exitCode, 0);
    EXPECT_EQ(PageSnapshot(dir.file("page.prp")).size(), before.size() - 1);
    // Saved with an .xml suffix, so the add also shows that PRC text is accepted under a name
    // other than .prc.
    dir.write("copy.xml", text);
    ToolResult add = run(dir, { "page.prp", "add", "copy.xml" });
    ASSERT_EQ(add.exitCode, 0) << add.err;
    expectSameObjects(PageSnapshot(dir.file("page.prp")), before);
    ToolResult again = run(dir,
        { "page.prp", "extract", "plResponderModifier:\"Two Words\"", "-o", "again.prc", "--prc" });
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // Extracting the added object must give the same text byte for byte, so nothing was lost
    // between PRC and the page. This also checks that -o replaces the default name.
    EXPECT_EQ(TempDir::read(dir.file("again.prc")), text);
}

TEST_F(ObjectToolTest, DefaultExtractNamesStayInTheFolder)
{
    ToolResult r = run(dir, { "page.prp", "extract", "plResponderModifier:../escape" });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The slash in ../escape becomes an underscore while the dots stay, which leaves a single file
    // name with no folder part.
    EXPECT_TRUE(fs::exists(dir.file("[007C].._escape.po")));
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape.po"));
}

TEST_F(ObjectToolTest, FailedAddsLeaveThePageAsItWas)
{
    dir.write("junk.po", "xx");
    ToolResult junk = run(dir, { "page.prp", "add", "junk.po" });
    EXPECT_EQ(junk.exitCode, 1);
    dir.write("bad.prc", "<plResponderModifier><Nonsense/></plResponderModifier>");
    ToolResult bad = run(dir, { "page.prp", "add", "bad.prc" });
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("PRC line 1"), std::string::npos) << bad.err;
    {
        // WriteCreatable stores an object that has no key, so the file can be read but cannot be
        // placed in a page. The inner scope destroys the stream before the tool opens the file.
        plResManager mgr;
        hsFileStream S(PlasmaVer::MOUL);
        ASSERT_TRUE(S.open(dir.file("keyless.po"), fmCreate));
        plRawCreatable msg(0x250);
        mgr.WriteCreatable(&S, &msg);
    }
    ToolResult keyless = run(dir, { "page.prp", "add", "keyless.po" });
    EXPECT_EQ(keyless.exitCode, 1);
    EXPECT_NE(keyless.err.find("is not a keyed object"), std::string::npos) << keyless.err;
    // Checked once after three failed adds, so a change made by one of them would show here.
    EXPECT_EQ(TempDir::read(dir.file("page.prp")), original);
}

TEST_F(ObjectToolTest, SpecifiersReachExactlyTheNamedObject)
{
    // The type ends at the first ':', so a name may hold one; a number
    // stays a class number.
    struct Case {
        std::vector<std::string> args;
        plUoid gone;
    };
    // The identities are looked up in the written page rather than built by hand, because the
    // writer assigns the IDs.
    plUoid rocks, node;
    for (const ObjectSnapshot& obj : PageSnapshot(dir.file("page.prp"))) {
        if (obj.uoid.getName() == "Exclude: Rocks")
            rocks = obj.uoid;
        if (obj.uoid.getType() == 0)
            node = obj.uoid;
    }
    // In the first case the type ends at the first colon, giving plResponderModifier and the name
    // Exclude: Rocks. The last two cases reach the scene node by number and by class name, and
    // must leave the modifier called Door alone.
    const Case cases[] = {
        { { "page.prp", "del", "plResponderModifier:Exclude: Rocks" }, rocks },
        { { "page.prp", "del", "plResponderModifier:\"Exclude:", "Rocks\"" }, rocks },
        { { "page.prp", "del", "0:Door" }, node },
        { { "page.prp", "del", "plSceneNode:Door" }, node },
    };
    const std::vector<ObjectSnapshot> before = PageSnapshot(dir.file("page.prp"));
    for (const Case& c : cases) {
        // A successful del changes the page, so it is restored before the next case. Otherwise the
        // second case would look for an object that is already gone.
        dir.write("page.prp", original);
        ToolResult r = run(dir, c.args);
        EXPECT_EQ(r.exitCode, 0) << testing::PrintToString(c.args) << " -> " << r.err;
        std::vector<ObjectSnapshot> expected;
        // The expected page is the starting one without the named object, so five objects become
        // four and a wrongly deleted neighbour is noticed.
        for (const ObjectSnapshot& obj : before)
            if (!obj.uoid.sameObject(c.gone))
                expected.push_back(obj);
        expectSameObjects(PageSnapshot(dir.file("page.prp")), expected);
    }
}

TEST_F(ObjectToolTest, AddRefusesAClassAndNameThePageHolds)
{
    // Extracting leaves the object in the page, so adding either file afterwards meets an object
    // of the same class and name.
    ASSERT_EQ(run(dir, { "page.prp", "extract", "plResponderModifier:Door" }).exitCode, 0);
    ASSERT_EQ(
        run(dir, { "page.prp", "extract", "plResponderModifier:Door", "--prc", "-o", "door.prc" })
            .exitCode,
        0);
    for (const char* input : { "[007C]Door.po", "door.prc" }) {
        ToolResult r = run(dir, { "page.prp", "add", input });
        EXPECT_EQ(r.exitCode, 1) << input;
        EXPECT_EQ(r.err, "The page already holds plResponderModifier:Door\n") << input;
        EXPECT_EQ(TempDir::read(dir.file("page.prp")), original) << input;
    }
}

TEST_F(ObjectToolTest, LibraryErrorsNameTheirSourceWithinTheTree)
{
    // file:line of the library's source, relative to the source tree, never
    // the folder the tool was built in.
    dir.write("junk.prp", "junk");
    ToolResult r = run(dir, { "junk.prp", "del", "plSceneNode:Door" });
    EXPECT_EQ(r.exitCode, 1);
    // The leading anchor requires the message to start with the relative path, so an absolute
    // build path in front of korvane/ would fail the match.
    EXPECT_TRUE(std::regex_search(
        r.err, std::regex("^korvane/[A-Za-z0-9_/]+\\.cpp:[0-9]+: junk\\.prp: Not a page file")))
        << r.err;
}
