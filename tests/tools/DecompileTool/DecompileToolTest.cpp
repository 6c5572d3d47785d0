#include "SampleAge.h"
#include "TempDir.h"
#include "ToolRun.h"

#include "PRC/pfPrcParser.h"
#include "ResManager/plFactory.h"
#include "ResManager/plResManager.h"
#include "Stream/hsFileStream.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace {

ToolResult run(const TempDir& dir, const std::vector<std::string>& args)
{
    return runTool(DECOMPILETOOL_PATH, args, dir.path().string());
}

// Takes the caller's parser instead of making a local one, because the root it returns comes from
// that parser. A file that cannot be read reaches the parser as empty text.
const pfPrcTag* parseFile(pfPrcParser& parser, const std::string& path)
{
    std::string text = TempDir::read(path);
    parser.readText(text.data(), text.size());
    return parser.getRoot();
}

class DecompileToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copies get fixed names, so the tests do not depend on the names the sample writer
        // chooses. The order of the returned paths matters: age file, beach page, then the other
        // page.
        std::vector<std::string> written = WriteSampleAge(dir.path().string(), PlasmaVer::PotS);
        fs::copy_file(written[0], dir.file("age.age"));
        fs::copy_file(written[1], dir.file("beach.prp"));
        fs::copy_file(written[2], dir.file("page.prp"));
    }
    TempDir dir;
};

} // namespace

TEST_F(DecompileToolTest, CommandLineCases)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* out;
        const char* err;
    };
    // No step here creates object.po, yet its row expects the complaint about the version, so that
    // check must come before the file is opened; missing.po, given with a version, gets the open
    // error. Unknown options and extra parameters only warn and leave the exit code at 0, while an
    // option without its value fails.
    const Case cases[] = {
        { {}, 0, "Usage: ", "" },
        { { "--help" }, 0, "Usage: ", "" },
        { { "-?" }, 0, "Usage: ", "" },
        { { "page.prp", "-o" }, 1, "", "Error: expected filename\n" },
        { { "page.prp", "-v" }, 1, "", "Error: expected version specifier\n" },
        { { "page.prp", "-v", "MYST" }, 1, "", "Error: unrecognized version: myst\n" },
        { { "page.prp", "-x" }, 1, "", "Error: expected object specifier" },
        { { "object.po" }, 1, "",
            "Error: Plasma version must be specified for object decompilation\n" },
        { { "-v", "pots", "missing.po" }, 1, "", "Error opening input file\n" },
        { { "page.prp", "--weird", "extra" }, 0, "Successfully decompiled page.prp!\n",
            "Warning: unrecognized option --weird\nWarning: ignoring extra parameter extra\n" },
        { { "page.prp", "-x", "plSceneObject:Nobody" }, 1, "",
            "Object plSceneObject:Nobody does not exist\n" },
        { { "beach.prp", "-x", "plSceneObjct:Beach" }, 1, "",
            "Error: Unknown class name: plSceneObjct\n" },
        { { "page.prp", "--notex", "--novtx" }, 0, "Successfully decompiled page.prp!\n",
            "Warning: omitting texture data; output files wil be incomplete\n"
            "Warning: omitting vertex data; output files wil be incomplete\n" },
    };
    for (const Case& c : cases) {
        ToolResult r = run(dir, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.args);
        // Standard output only has to begin with the expected text, so the whole usage text need
        // not be repeated in the table. Standard error is compared in full, which also catches an
        // unexpected extra warning.
        EXPECT_EQ(r.out.find(c.out), 0u) << testing::PrintToString(c.args) << " -> " << r.out;
        EXPECT_EQ(r.err, c.err) << testing::PrintToString(c.args);
    }
    ToolResult usage = run(dir, {});
    EXPECT_NE(usage.out.find("\t-x type:name Decompile a single object from a PRP file\n"),
        std::string::npos);
}

TEST_F(DecompileToolTest, WritesPagesAgesObjectsAndRawObjectFiles)
{
    pfPrcParser parser;
    ASSERT_EQ(run(dir, { "page.prp", "-o", "page.prc" }).exitCode, 0);
    EXPECT_EQ(parseFile(parser, dir.file("page.prc"))->getName(), "Page");

    // Here the long option comes before the input file, where the run above has the short one
    // after it; both orders must work.
    ASSERT_EQ(run(dir, { "--out", "age.prc", "age.age" }).exitCode, 0);
    EXPECT_EQ(parseFile(parser, dir.file("age.prc"))->getName(), "Age");

    // One object, by a name that holds ':' too.
    for (short type : { short(0xCD), short(0xA4) }) {
        // With "Exclude: Rocks" the specifier holds two colons, and only a split at the first one
        // gives the right class and name. The other name has a letter outside ASCII, which must
        // pass through the command line and into the output unchanged.
        const std::string name = type == 0xCD ? "Straße Markers" : "Exclude: Rocks";
        const std::string className = plFactory::ClassName(type);
        ToolResult one
            = run(dir, { "beach.prp", "--extract", className + ":" + name, "-o", "one.prc" });
        ASSERT_EQ(one.exitCode, 0) << one.err;
        const pfPrcTag* root = parseFile(parser, dir.file("one.prc"));
        EXPECT_EQ(root->getName(), className);
        EXPECT_NE(
            TempDir::read(dir.file("one.prc")).find("Name=\"" + name + "\""), std::string::npos);
    }

    // A raw object file needs its version.
    {
        // The stream and manager live in this block only, so both are gone before the tool opens
        // object.po.
        plResManager mgr;
        plPageInfo* page = mgr.ReadPage(dir.file("page.prp").c_str());
        // Any object will do, so this takes the first one of the first type in the page.
        plKey key
            = mgr.getKeys(page->getLocation(), mgr.getTypes(page->getLocation()).front()).front();
        hsFileStream S(PlasmaVer::PotS);
        ASSERT_TRUE(S.open(dir.file("object.po"), fmCreate));
        mgr.WriteCreatable(&S, key->getObj());
    }
    // The version is in capitals here and in small letters in the command line table, so both
    // spellings must be accepted.
    ToolResult raw = run(dir, { "-v", "POTS", "object.po", "-o", "object.prc" });
    ASSERT_EQ(raw.exitCode, 0) << raw.err;
    EXPECT_EQ(raw.out, "Successfully decompiled object.po!\n");
    parseFile(parser, dir.file("object.prc"));

    // A failed run leaves an earlier output alone.
    dir.write("keep.prc", "earlier");
    dir.write("junk.prp", "junk");
    // The exit code alone would not show whether the tool had already emptied the output file
    // before it failed on its input, so the old text is checked too.
    EXPECT_EQ(run(dir, { "junk.prp", "-o", "keep.prc" }).exitCode, 1);
    EXPECT_EQ(TempDir::read(dir.file("keep.prc")), "earlier");
    // So does a run that finds no object to write, or names no class.
    for (const char* spec : { "plSceneObject:Nobody", "plSceneObjct:Beach" }) {
        EXPECT_EQ(run(dir, { "beach.prp", "-x", spec, "-o", "keep.prc" }).exitCode, 1) << spec;
        EXPECT_EQ(TempDir::read(dir.file("keep.prc")), "earlier") << spec;
    }
}

TEST_F(DecompileToolTest, OutputThroughALinkOrIntoADeviceKeepsWhatIsThere)
{
    ASSERT_EQ(run(dir, { "page.prp", "-o", "real.prc" }).exitCode, 0);
    const std::string text = TempDir::read(dir.file("real.prc"));
    // The first run supplied the expected text. Replacing it with "old" means that the comparison
    // below can succeed only if the second run wrote through the link.
    dir.write("real.prc", "old");
    // The target is relative and resolves from the link's own folder, so it names the real.prc
    // beside it.
    fs::create_symlink("real.prc", dir.file("link.prc"));
    ToolResult r = run(dir, { "page.prp", "-o", "link.prc" });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A tool that wrote a new file and renamed it over the output path would turn the link into a
    // plain file and leave "old" in real.prc.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.prc")));
    EXPECT_EQ(TempDir::read(dir.file("real.prc")), text);

    // A null device of our own, so that a tool that replaced it would not
    // take the system's.
    if (mknod(dir.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device node can be made here (needs root)";
    r = run(dir, { "page.prp", "-o", "null" });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The node must still be a character device after the run, which shows that the tool wrote
    // into it and did not put a regular file in its place.
    EXPECT_TRUE(fs::is_character_file(dir.file("null")));
}
