/*
 * Runs the Textdump program on sample pages in temporary folders and checks its messages, the name
 * and place of its output, and the PRC text itself. The dumps of the sample pages are also parsed
 * again and turned back into objects through plResManager, so the text has to be readable by the
 * library and not merely present. Each test owns its TempDir.
 */
#include "SampleAge.h"
#include "TempDir.h"
#include "ToolRun.h"

#include "Debug/hsExceptions.h"
#include "PRC/pfPrcParser.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

ToolResult run(const TempDir& dir, const std::vector<std::string>& args)
{
    return runTool(TEXTDUMP_PATH, args, dir.path().string());
}

const char* const kUsage = "Usage: Textdump [options] filename.prp\n\n"
                           "Objects are written to Age_PRC\\filename.prc\n\n"
                           "options:\n"
                           "    -vtx   include vertex data\n"
                           "    -tex   include texture data\n"
                           "    -help  display this help message\n\n";

} // namespace

TEST(TextdumpTest, CommandLineCases)
{
    TempDir dir;
    EXPECT_EQ(run(dir, {}).out, kUsage);
    EXPECT_EQ(run(dir, { "--help" }).out, kUsage);
    ToolResult bad = run(dir, { "-what" });
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "Error: Unrecognized option -what\n");
    // -nohdr is accepted although the usage text does not list it, and a run without a page ends
    // quietly with 0.
    ToolResult none = run(dir, { "-nohdr" });
    EXPECT_EQ(none.exitCode, 0);
    dir.write("junk.prp", "junk");
    ToolResult junk = run(dir, { "junk.prp" });
    EXPECT_EQ(junk.exitCode, 1);
    EXPECT_NE(junk.err.find("junk.prp"), std::string::npos);
}

TEST(TextdumpTest, EverySamplePageDumpsToParsablePrc)
{
    TempDir dir;
    std::vector<std::string> pages = WriteAllSampleAges(dir.path().string());
    for (const std::string& page : pages) {
        std::string folder = page.substr(0, page.find_last_of('/') + 1);
        // Runs in the page's own folder. The expected output lies beside the page, in a folder
        // named after the age, with the page's last extension replaced by .prc.
        ToolResult r = runTool(TEXTDUMP_PATH, { page }, folder);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::string name = page.substr(folder.size());
        std::string out = folder + SampleAgeInfo::AgeName() + "_PRC/"
            + name.substr(0, name.rfind('.')) + ".prc";
        EXPECT_EQ(r.out, "Writing " + out + "\n");
        std::string text = TempDir::read(out);
        ASSERT_FALSE(text.empty()) << out;
        // Neither -tex nor -vtx was given, so image data and vertices must be absent.
        EXPECT_EQ(text.find("<ImageData"), std::string::npos);
        EXPECT_EQ(text.find("<Vertex "), std::string::npos);
        // Position 0 means the header comments open the file. The check stops after "Created: "
        // because what follows depends on the time of the run.
        EXPECT_EQ(text.find("<!-- Generator: Textdump -->\n<!-- Source: " + page
                      + " -->\n<!-- Created: "),
            0u);
        pfPrcParser parser;
        parser.readText(text.data(), text.size());
        EXPECT_EQ(parser.getRoot()->getName(), "Page");
        // Every object parses back into an object of the library, but for
        // images and geometry whose data was left out: they are refused.
        plResManager mgr;
        for (const auto& child : parser.getRoot()->getChildren()) {
            const std::string name = child->getName().str();
            try {
                // The returned object belongs to this loop, so it is deleted at once.
                delete mgr.prcParseCreatable(child.get());
            } catch (const hsException& e) {
                EXPECT_TRUE(
                    name == "plMipmap" || name == "plCubicEnvironmap" || name == "plDrawableSpans")
                    << name << ": " << e.what();
            }
        }
    }
}

TEST(TextdumpTest, OptionsApplyToEveryPageAndNamesUseTheFileName)
{
    TempDir dir;
    std::vector<std::string> written = WriteSampleAge(dir.path().string(), PlasmaVer::EoA);
    fs::create_directory(dir.file("in.dir"));
    // This file has no extension while its folder has a dot, so cutting the whole path at its last
    // dot would damage "in.dir". The other file has two dots and must lose only ".prp".
    fs::copy_file(written[1], dir.file("in.dir/one"));
    fs::copy_file(written[2], dir.file("in.dir/two.page.prp"));
    // The options stand after the first page or after both, yet -nohdr applies to both: each dump
    // starts directly with its Page tag.
    ToolResult r = run(dir, { "in.dir/one", "-nohdr", "in.dir/two.page.prp", "-tex" });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string folder = std::string("in.dir/") + SampleAgeInfo::AgeName() + "_PRC/";
    EXPECT_EQ(r.out,
        "Note: Texture data unsupported. -tex will be ignored for this export\n"
        "Writing "
            + folder
            + "one.prc\n"
              "Writing "
            + folder + "two.page.prc\n");
    EXPECT_EQ(TempDir::read(dir.file(folder + "one.prc")).find("<Page "), 0u);
    EXPECT_EQ(TempDir::read(dir.file(folder + "two.page.prc")).find("<Page "), 0u);
}

TEST(TextdumpTest, TheAgeNameCannotPutTheOutputFolderElsewhere)
{
    TempDir dir;
    fs::create_directory(dir.file("work"));
    // The slash in the age name has to become an underscore, giving ".._Escape_PRC" inside work.
    // Left as it is, the name would lead to Escape_PRC beside work, which the last check rules
    // out.
    WriteNamedPage(dir.file("work/hostile.prp"), "../Escape", "Page");
    ToolResult r = runTool(TEXTDUMP_PATH, { "hostile.prp" }, dir.file("work"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Writing .._Escape_PRC/hostile.prc\n");
    EXPECT_TRUE(fs::exists(dir.file("work/.._Escape_PRC/hostile.prc")));
    EXPECT_FALSE(fs::exists(dir.file("Escape_PRC")));
}
