/*
 * Runs the SearchTool executable over a small page and compares its output with the exact lines
 * expected. A match is reported as file, class and object name, line number within the object's
 * text, and the line itself. Input that cannot be read is reported on the error stream without
 * stopping the search.
 */
#include "SampleAge.h"
#include "TempDir.h"
#include "ToolRun.h"

#include "Objects/plRawKeyedObject.h"

#include <gtest/gtest.h>

namespace {

ToolResult run(const TempDir& dir, const std::vector<std::string>& args)
{
    return runTool(SEARCHTOOL_PATH, args, dir.path().string());
}

// A page whose objects have names made to be found.
void writePage(const TempDir& dir, const std::string& file)
{
    plResManager mgr;
    mgr.setVer(PlasmaVer::PotS, true);
    auto* page = new plPageInfo("Find", "Me");
    page->setLocation(plLocation(3, 3));
    mgr.AddPage(page);
    // The first name repeats the pattern within one line, and the last makes a line of over 5000
    // characters. The objects get the IDs 1, 2 and 3 in this order.
    const std::string names[] = { "needle needle", "plain", std::string(5000, 'L') + "needle" };
    for (const std::string& name : names) {
        auto* obj = new plRawKeyedObject(0x7C);
        obj->setData({ 0xAB, 0xCD });
        obj->init(name.c_str());
        mgr.AddObject(page->getLocation(), obj);
    }
    mgr.WritePage(dir.file(file), page);
}

} // namespace

TEST(SearchToolTest, CommandLineAndFailingFiles)
{
    TempDir dir;
    // A pattern without a file is not enough, so this prints the usage.
    ToolResult none = run(dir, { "x" });
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(
        none.err, std::string("Usage: ") + SEARCHTOOL_PATH + " pattern file1 [file2 [...]]\n\n");
    writePage(dir, "page.prp");
    dir.write("junk.prp", "junk");
    ToolResult r = run(dir, { "plain", "junk.prp", "page.prp" });
    // The unreadable file comes first, and the exit code is still 0 because the search went on to
    // page.prp.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err.find("Error reading junk.prp: "), 0u) << r.err;
    EXPECT_EQ(r.out,
        "page.prp:[plResponderModifier]plain:3: <plKey Name=\"plain\" Type=\"plResponderModifier\" "
        "Location=\"3;3\" ObjectID=\"2\"/>\n");
}

TEST(SearchToolTest, MatchLinesAreNumberedPerObjectAndPrintedOnce)
{
    TempDir dir;
    writePage(dir, "page.prp");
    ToolResult r = run(dir, { "needle", "page.prp" });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string longName = std::string(5000, 'L') + "needle";
    EXPECT_EQ(r.out,
        "page.prp:[plResponderModifier]needle needle:3: <plKey Name=\"needle needle\" "
        "Type=\"plResponderModifier\" "
        "Location=\"3;3\" ObjectID=\"1\"/>\n"
        "page.prp:[plResponderModifier]"
            + longName + ":3: <plKey Name=\"" + longName
            + "\" Type=\"plResponderModifier\" Location=\"3;3\" ObjectID=\"3\"/>\n");
    // Bodies are searched as hex text, so the bytes AB CD match ABCD. The three objects share that
    // body, hence a search for one line instead of comparing the whole output.
    ToolResult hex = run(dir, { "ABCD", "page.prp" });
    EXPECT_NE(hex.out.find(":[plResponderModifier]plain:6: ABCD\n"), std::string::npos) << hex.out;
    EXPECT_EQ(run(dir, { "nothing here", "page.prp" }).out, "");
}
