// Meshout against the second sample page, whose drawable spans hold a
// table (placed by its coordinate interface, two spans with texture
// coordinates) and a lamp (placed by its spans, one span whose material
// asks for a UVW set the buffer lacks and one without UVW sets at all).
#include "ResManager/plPageInfo.h"
#include "ResManager/plResManager.h"
#include "SampleAge.h"
#include "TempDir.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

const std::string kUsage = std::string("Usage: ") + MESHOUT_PATH
    + " filename.prp [options] [objectname ...]\n\n"
      "Options:\n"
      "    -o file  Write the output to `file`\n"
      "    -m file  Write the material definition file to `file`\n"
      "    --help   Display this message\n\n"
      "If no object is specified, all objects in the file will be dumped.\n\n";

const std::string kOak = "\nnewmtl Oak\n"
                         "Ka 1.0 1.0 1.0\n"
                         "Kd 0.750000 0.500000 0.250000\n"
                         "Ks 0.500000 0.500000 0.500000\n"
                         "Ns 8.000000\n"
                         "d 1.000000\n";
const std::string kGlass = "\nnewmtl Frosted Glass\n"
                           "Kd 0.250000 0.500000 1.000000\n"
                           "d 0.250000\n";

// The texture coordinates and normals of the table's two spans, and the
// faces with both bases starting at `first`.
std::string tableSpan0(const std::string& verts)
{
    return verts
        + "vt 0.500000 0.000000 1.000000\n"
          "vt 0.500000 1.000000 1.000000\n"
          "vt 1.500000 1.000000 1.000000\n"
          "vt 1.500000 0.000000 1.000000\n"
          "vn 0.000000 1.000000 0.000000\n"
          "vn 0.000000 1.000000 0.000000\n"
          "vn 0.000000 1.000000 0.000000\n"
          "vn 0.000000 1.000000 0.000000\n"
          "f 1/1/1 2/2/2 3/3/3\n"
          "f 1/1/1 3/3/3 4/4/4\n";
}
std::string tableSpan1(const std::string& verts)
{
    return verts
        + "vt 0.500000 0.000000 1.000000\n"
          "vt 0.500000 1.000000 1.000000\n"
          "vt 1.500000 0.000000 1.000000\n"
          "vn 0.000000 1.000000 0.000000\n"
          "vn 0.000000 1.000000 0.000000\n"
          "vn 0.000000 1.000000 0.000000\n"
          "f 5/5/5 6/6/6 7/7/7\n";
}

const std::string kTableInWorld = "\ng Table\n"
    + tableSpan0("v 10.000000 40.000000 -20.000000\n"
                 "v 30.000000 40.000000 -20.000000\n"
                 "v 30.000000 40.000000 -30.000000\n"
                 "v 10.000000 40.000000 -30.000000\n")
    + tableSpan1("v 10.000000 30.000000 -20.000000\n"
                 "v 15.000000 30.000000 -20.000000\n"
                 "v 10.000000 40.000000 -20.000000\n");

const std::string kTableAsStored = "\ng Table\n"
    + tableSpan0("v 0.000000 10.000000 0.000000\n"
                 "v 20.000000 10.000000 0.000000\n"
                 "v 20.000000 10.000000 -10.000000\n"
                 "v 0.000000 10.000000 -10.000000\n")
    + tableSpan1("v 0.000000 0.000000 0.000000\n"
                 "v 5.000000 0.000000 0.000000\n"
                 "v 0.000000 10.000000 0.000000\n");

// After the table: no texture coordinates, so faces use "v//vn" and the
// texture-coordinate base stays where the table left it.
const std::string kLampInWorld = "\ng Lamp\n"
                                 "v 0.000000 20.000000 -50.000000\n"
                                 "v 10.000000 20.000000 -50.000000\n"
                                 "v 0.000000 20.000000 -60.000000\n"
                                 "vn 0.000000 1.000000 0.000000\n"
                                 "vn 0.000000 1.000000 0.000000\n"
                                 "vn 0.000000 1.000000 0.000000\n"
                                 "f 8//8 9//9 10//10\n"
                                 "v 0.000000 0.000000 -50.000000\n"
                                 "v 10.000000 0.000000 -50.000000\n"
                                 "v 0.000000 0.000000 -60.000000\n"
                                 "vn 0.000000 1.000000 0.000000\n"
                                 "vn 0.000000 1.000000 0.000000\n"
                                 "vn 0.000000 1.000000 0.000000\n"
                                 "f 11//11 13//13 12//12\n";

class MeshoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(dir.path() / "age");
        for (const std::string& path :
            WriteSampleAge((dir.path() / "age").string(), PlasmaVer::PotS)) {
            if (path.find(SampleAgeInfo::SecondPage()) != std::string::npos)
                std::filesystem::copy_file(path, dir.file("hall.v2.prp"));
        }
        ASSERT_TRUE(std::filesystem::exists(dir.file("hall.v2.prp")));
    }
    ToolResult run(const std::vector<std::string>& args)
    {
        return runTool(MESHOUT_PATH, args, dir.path().string());
    }
    bool exists(const char* name) const { return std::filesystem::exists(dir.file(name)); }
    size_t fileCount() const
    {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            (void)entry;
            ++n;
        }
        return n;
    }

    TempDir dir;
};

TEST_F(MeshoutTest, UsageAndMissingFileNamesEndAtOnce)
{
    for (const std::vector<std::string>& args :
        { std::vector<std::string> {}, std::vector<std::string> { "--help" },
            std::vector<std::string> { "hall.v2.prp", "--help" } }) {
        ToolResult r = run(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, kUsage);
    }
    ToolResult r = run({ "hall.v2.prp", "-o" });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "No output filename supplied\n");
    r = run({ "hall.v2.prp", "-o", "x.obj", "-m" });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "No material filename supplied\n");
    EXPECT_FALSE(exists("x.obj"));
    EXPECT_FALSE(exists("hall.obj"));

    // Only the file name is cut at its first dot, not the folders above it.
    std::filesystem::create_directory(dir.path() / "v1.2");
    std::filesystem::copy_file(dir.file("hall.v2.prp"), dir.file("v1.2/hall.v2.prp"));
    r = run({ "v1.2/hall.v2.prp", "Lamp" });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(exists("v1.2/hall.mtl"));
    EXPECT_EQ(TempDir::read(dir.file("v1.2/hall.obj"))
                  .rfind("#Generated by Meshout\nmtllib v1.2/hall.mtl\n\ng Lamp\n", 0),
        0u);
}

TEST_F(MeshoutTest, ExportsEveryObjectInWorldPlacementByDefault)
{
    ToolResult r = run({ "hall.v2.prp", "-q" });
    ASSERT_EQ(r.exitCode, 0) << r.err;

    plResManager mgr;
    plPageInfo* page = mgr.ReadPage(dir.file("hall.v2.prp"));
    const size_t objects = mgr.getKeys(page->getLocation(), 1).size();
    EXPECT_EQ(r.out,
        "Unrecognized option: -q\nSuccessfully wrote " + std::to_string(objects) + " objects\n");
    EXPECT_NE(r.err.find("Cannot get layer for Unlit"), std::string::npos) << r.err;

    // Default names: the input up to its first dot.
    const std::string mtl = TempDir::read(dir.file("hall.mtl"));
    EXPECT_EQ(mtl.rfind("#Generated by Meshout\n", 0), 0u) << mtl;
    EXPECT_NE(mtl.find(kOak), std::string::npos) << mtl;
    EXPECT_NE(mtl.find(kGlass), std::string::npos) << mtl;
    EXPECT_EQ(mtl.find("Unlit"), std::string::npos) << mtl;

    const std::string obj = TempDir::read(dir.file("hall.obj"));
    EXPECT_EQ(obj.rfind("#Generated by Meshout\nmtllib hall.mtl\n", 0), 0u) << obj;
    EXPECT_NE(obj.find(kTableInWorld + kLampInWorld), std::string::npos) << obj;
    EXPECT_EQ(obj.find("usemtl"), std::string::npos);
    EXPECT_EQ(fileCount(), 4u); // age folder, page, OBJ, MTL: no temporary files left
}

TEST_F(MeshoutTest, NamedObjectsAreExportedAsStored)
{
    std::filesystem::create_directory(dir.path() / "out");
    ToolResult r = run({ "hall.v2.prp", "-m", "t.mtl", "Table", "-o", "out/t.obj", "No Such" });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Successfully wrote 1 objects\n");
    EXPECT_EQ(TempDir::read(dir.file("out/t.obj")),
        "#Generated by Meshout\nmtllib t.mtl\n" + kTableAsStored);
    EXPECT_NE(TempDir::read(dir.file("t.mtl")).find(kOak), std::string::npos);
    EXPECT_FALSE(exists("hall.obj"));
}

TEST_F(MeshoutTest, OutputsGetTheUsualPermissions)
{
    namespace fs = std::filesystem;
    const mode_t oldMask = umask(022);
    ToolResult r = run({ "hall.v2.prp" });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write
        | fs::perms::group_read | fs::perms::others_read;
    EXPECT_EQ(fs::status(dir.file("hall.obj")).permissions(), readable);
    EXPECT_EQ(fs::status(dir.file("hall.mtl")).permissions(), readable);
    // A file that is replaced keeps its own permissions.
    fs::permissions(dir.file("hall.obj"), fs::perms::owner_read | fs::perms::owner_write
            | fs::perms::group_read | fs::perms::group_write);
    r = run({ "hall.v2.prp" });
    umask(oldMask);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(fs::status(dir.file("hall.obj")).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
            | fs::perms::group_write);
}

TEST_F(MeshoutTest, FailuresEndWithExitOneAndKeepEarlierExports)
{
    // An unreadable page.
    dir.write("old.obj", "earlier export\n");
    ToolResult r = run({ "missing.prp", "-o", "old.obj" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(r.out, "");

    // A page cut short.
    std::string page = TempDir::read(dir.file("hall.v2.prp"));
    dir.write("cut.prp", page.substr(0, page.size() / 2));
    r = run({ "cut.prp", "-o", "old.obj" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cut.prp"), std::string::npos) << r.err;
    EXPECT_EQ(TempDir::read(dir.file("old.obj")), "earlier export\n");

    // Outputs that cannot be created.
    r = run({ "hall.v2.prp", "-m", "nowhere/t.mtl" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Error opening nowhere/t.mtl for writing!\n");
    r = run({ "hall.v2.prp", "-o", "nowhere/t.obj", "-m", "t.mtl" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Error opening nowhere/t.obj for writing!\n"), std::string::npos);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(TempDir::read(dir.file("old.obj")), "earlier export\n");
}

} // namespace
