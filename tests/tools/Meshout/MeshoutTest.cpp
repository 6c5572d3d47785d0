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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tool prints the path it was started with, so the same path is put in here.
const std::string kUsage = std::string("Usage: ") + MESHOUT_PATH
    + " filename.prp [options] [objectname ...]\n\n"
      "Options:\n"
      "    -o file  Write the output to `file`\n"
      "    -m file  Write the material definition file to `file`\n"
      "    --help   Display this message\n\n"
      "If no object is specified, all objects in the file will be dumped.\n\n";

// The blocks are searched for in the MTL file as one run of text, so the order of the lines counts
// as well as their values.
const std::string kOak = "\nnewmtl Oak\n"
                         "Ka 1.0 1.0 1.0\n"
                         "Kd 0.750000 0.500000 0.250000\n"
                         "Ks 0.500000 0.500000 0.500000\n"
                         "Ns 8.000000\n"
                         "d 1.000000\n";
// Kd follows the name directly and d follows Kd, so a match also shows that no Ka, Ks or Ns line
// was written for this material.
const std::string kGlass = "\nnewmtl Frosted Glass\n"
                           "Kd 0.250000 0.500000 1.000000\n"
                           "d 0.250000\n";

// The texture coordinates and normals of the table's two spans, and the
// faces with both bases starting at `first`.
std::string tableSpan0(const std::string& verts)
{
    // The positions are handed in because they alone differ between the two placements. Four
    // vertices form two triangles that share the first and third; OBJ indices count from 1.
    return verts
        + "vt 0.500000 0.000000 1.000000\n"
          "vt 0.500000 1.000000 1.000000\n"
          "vt 1.500000 1.000000 1.000000\n"
          "vt 1.500000 0.000000 1.000000\n"
          "vn 0.000000 1.000000 0.000000\n"
          "vn 0.000000 1.000000 0.000000\n"
          "vn 0.000000 1.000000 0.000000\n"
          "vn 0.000000 1.000000 0.000000\n"
          "usemtl Oak\n"
          "f 1/1/1 2/2/2 3/3/3\n"
          "f 1/1/1 3/3/3 4/4/4\n";
}
// OBJ indices run through the whole file, so after the four vertices of the first span this one
// starts at 5. No usemtl line is expected, as Oak is still the current material.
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

// The stored positions moved by (10, 30, -20): the first vertex (0, 10, 0) becomes (10, 40, -20).
// The move does not turn anything, so the normals are the same in both versions.
const std::string kTableInWorld = "\ng Table\n"
    + tableSpan0("v 10.000000 40.000000 -20.000000\n"
                 "v 30.000000 40.000000 -20.000000\n"
                 "v 30.000000 40.000000 -30.000000\n"
                 "v 10.000000 40.000000 -30.000000\n")
    + tableSpan1("v 10.000000 30.000000 -20.000000\n"
                 "v 15.000000 30.000000 -20.000000\n"
                 "v 10.000000 40.000000 -20.000000\n");

// Expected when objects are named on the command line: their positions are then written without
// applying the table's placement.
const std::string kTableAsStored = "\ng Table\n"
    + tableSpan0("v 0.000000 10.000000 0.000000\n"
                 "v 20.000000 10.000000 0.000000\n"
                 "v 20.000000 10.000000 -10.000000\n"
                 "v 0.000000 10.000000 -10.000000\n")
    + tableSpan1("v 0.000000 0.000000 0.000000\n"
                 "v 5.000000 0.000000 0.000000\n"
                 "v 0.000000 10.000000 0.000000\n");

// After the table: no texture coordinates, so faces use "v//vn" and the
// texture-coordinate base stays where the table left it. "Unlit" has no
// block in the MTL file, but its faces are still named as its own.
const std::string kLampInWorld = "\ng Lamp\n"
                                 "v 0.000000 20.000000 -50.000000\n"
                                 "v 10.000000 20.000000 -50.000000\n"
                                 "v 0.000000 20.000000 -60.000000\n"
                                 "vn 0.000000 1.000000 0.000000\n"
                                 "vn 0.000000 1.000000 0.000000\n"
                                 "vn 0.000000 1.000000 0.000000\n"
                                 "usemtl Frosted Glass\n"
                                 "f 8//8 9//9 10//10\n"
                                 "v 0.000000 0.000000 -50.000000\n"
                                 "v 10.000000 0.000000 -50.000000\n"
                                 "v 0.000000 0.000000 -60.000000\n"
                                 "vn 0.000000 1.000000 0.000000\n"
                                 "vn 0.000000 1.000000 0.000000\n"
                                 "vn 0.000000 1.000000 0.000000\n"
                                 "usemtl Unlit\n"
                                 "f 11//11 13//13 12//12\n";

// What an outside OBJ reader, assimp, makes of an OBJ file: its materials
// and, in mesh order, which node each mesh hangs from, its material's name
// and its face count.
struct ReadMaterial {
    // Texts taken from the dump; one stays empty when the material lacks that property.
    std::string name, diffuse, opacity;
};
struct ReadMesh {
    // Both names stay empty when no node refers to the mesh or its material index is out of range.
    std::string node, material;
    int faces = 0;
    // Lets EXPECT_EQ compare whole vectors of meshes, order included.
    bool operator==(const ReadMesh& o) const
    {
        return node == o.node && material == o.material && faces == o.faces;
    }
};
struct ReadScene {
    std::vector<ReadMaterial> materials;
    std::vector<ReadMesh> meshes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadMesh. It makes a failed comparison show names and counts.
void PrintTo(const ReadMesh& m, std::ostream* os)
{
    *os << "{" << m.node << ", " << m.material << ", " << m.faces << "}";
}

// Walks the folders of PATH in order and returns the first executable match, so
// "/usr/local/bin:/usr/bin" tries /usr/local/bin/assimp first. Empty entries are passed over. The
// result is empty when PATH is unset or nothing matches.
std::string assimpProgram()
{
    const char* path = getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/assimp";
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

// The text of the property `key` inside [from, to) of an assimp XML dump,
// with runs of white space made single spaces and quotes dropped.
std::string dumpProperty(const std::string& xml, size_t from, size_t to, const std::string& key)
{
    // The closing quote is part of the search text, so a longer key that merely begins with this
    // one does not match.
    size_t at = xml.find("key=\"" + key + "\"", from);
    // A match at or after `to` belongs to a later material, so for this one the property counts as
    // absent.
    if (at == std::string::npos || at >= to)
        return std::string();
    // The text runs from the end of the opening tag to the start of the next tag.
    size_t start = xml.find('>', at) + 1;
    size_t end = xml.find('<', start);
    std::string value;
    for (char c : xml.substr(start, end - start)) {
        if (c == '"')
            continue;
        if (isspace(static_cast<unsigned char>(c))) {
            // White space before any text is dropped and a run of it gives one space. A value on
            // its own indented line, "Frosted Glass" in quotes, thus becomes Frosted Glass plus
            // one trailing space, which is taken off below.
            if (!value.empty() && value.back() != ' ')
                value += ' ';
        } else {
            value += c;
        }
    }
    if (!value.empty() && value.back() == ' ')
        value.pop_back();
    if (!value.empty() && value.front() == ' ')
        value.erase(0, 1);
    return value;
}

// Returns the value of the first such attribute at or after `from`, or an empty string. Nothing
// stops the search at the end of an element, so callers pass the start of the one that carries the
// attribute.
std::string dumpAttribute(const std::string& xml, size_t from, const std::string& name)
{
    size_t at = xml.find(name + "=\"", from);
    if (at == std::string::npos)
        return std::string();
    // Skips the name and the two characters =" to reach the value; from num="3" it returns 3.
    at += name.size() + 2;
    return xml.substr(at, xml.find('"', at) - at);
}

// Reads `objPath` with assimp in `workDir` (so that the MTL file is found
// from the OBJ's folder, not the working folder) through its XML dump.
ReadScene readWithAssimp(const std::string& objPath, const std::string& workDir)
{
    ReadScene scene;
    const std::string assimp = assimpProgram();
    // A missing reader is a failure and not a skip, so the check cannot drop out of a test run
    // unnoticed.
    if (assimp.empty()) {
        ADD_FAILURE() << "assimp is not installed (Debian package assimp-utils, "
                         "scripts/install-deps.sh): the OBJ files cannot be checked";
        return scene;
    }
    const std::string dump = workDir + "/read.assxml";
    ToolResult r = runTool(assimp, { "export", objPath, dump }, workDir);
    // The empty scene returned here also fails the caller's comparison, but this message says why.
    if (r.exitCode != 0) {
        ADD_FAILURE() << "assimp could not read " << objPath << ":\n" << r.out << r.err;
        return scene;
    }
    const std::string xml = TempDir::read(dump);

    // The loops depend on the order of the dump: nodes first, then the material list, then the
    // mesh list. These two positions mark where each part ends.
    const size_t materialList = xml.find("<MaterialList");
    const size_t meshList = xml.find("<MeshList");
    // npos is the largest size_t, so the test against meshList also ends the loop when no further
    // material is found.
    for (size_t at = xml.find("<Material>", materialList); at < meshList;
         at = xml.find("<Material>", at + 1)) {
        const size_t end = xml.find("</Material>", at);
        scene.materials.push_back(
            { dumpProperty(xml, at, end, "?mat.name"), dumpProperty(xml, at, end, "$clr.diffuse"),
                dumpProperty(xml, at, end, "$mat.opacity") });
    }
    for (size_t at = xml.find("<Mesh ", meshList); at != std::string::npos;
         at = xml.find("<Mesh ", at + 1)) {
        ReadMesh mesh;
        // An index into the material list, which is why the materials are read before the meshes.
        const size_t material = size_t(std::stoul(dumpAttribute(xml, at, "material_index")));
        if (material < scene.materials.size())
            mesh.material = scene.materials[material].name;
        mesh.faces = std::stoi(dumpAttribute(xml, xml.find("<FaceList", at), "num"));
        scene.meshes.push_back(mesh);
    }
    // A node's meshes are listed before its first child node or its end.
    for (size_t at = xml.find("<Node "); at < materialList; at = xml.find("<Node ", at + 1)) {
        const std::string node = dumpAttribute(xml, at, "name");
        // The nearer of the next node's start and this node's end. If one is not found it is npos,
        // and the minimum picks the other.
        const size_t end = std::min(xml.find("<Node ", at + 1), xml.find("</Node>", at));
        // Without references of its own, a node gets the position of a later node's list, or npos;
        // both lie at or beyond `end`, so it is skipped.
        const size_t refs = xml.find("<MeshRefs", at);
        if (refs >= end)
            continue;
        // The length is counted from the start of the tag and not from its text, so the piece runs
        // on into the closing tag. That does no harm, since reading numbers stops at the first
        // "<".
        std::stringstream indices(
            xml.substr(xml.find('>', refs) + 1, xml.find("</MeshRefs>", refs) - refs));
        for (size_t index; indices >> index;)
            if (index < scene.meshes.size())
                scene.meshes[index].node = node;
    }
    return scene;
}

// Gives each test a new folder holding the sample age in "age" and its second page as hall.v2.prp.
// GoogleTest builds a new fixture object per test, so nothing one test writes is seen by another.
class MeshoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(dir.path() / "age");
        // WriteSampleAge returns the paths it wrote. The page wanted is picked by name and copied
        // under one with two dots, which shows whether default output names are cut at the first
        // or the last.
        for (const std::string& path :
            WriteSampleAge((dir.path() / "age").string(), PlasmaVer::PotS)) {
            if (path.find(SampleAgeInfo::SecondPage()) != std::string::npos)
                std::filesystem::copy_file(path, dir.file("hall.v2.prp"));
        }
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on the
        // page being there.
        ASSERT_TRUE(std::filesystem::exists(dir.file("hall.v2.prp")));
    }
    // The fixture's folder is the working folder, so tests pass relative names and outputs with
    // default names land beside the page.
    ToolResult run(const std::vector<std::string>& args)
    {
        return runTool(MESHOUT_PATH, args, dir.path().string());
    }
    bool exists(const char* name) const { return std::filesystem::exists(dir.file(name)); }
    // Counts the entries directly in the folder; a subfolder counts as one, whatever it holds.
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

// Asking for help and leaving out a file name both end with 0 and a text on standard output.
// "--help" also wins when a valid page stands before it.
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
    // The missing name after -m ends the run although -o was complete, and no output appears: the
    // arguments are read to the end before exporting starts.
    r = run({ "hall.v2.prp", "-o", "x.obj", "-m" });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "No material filename supplied\n");
    EXPECT_FALSE(exists("x.obj"));
    EXPECT_FALSE(exists("hall.obj"));

    // Only the file name is cut at its first dot, not the folders above it.
    std::filesystem::create_directory(dir.path() / "v1.2");
    // Cutting the whole path at its first dot would give "v1"; cutting the file name gives
    // "v1.2/hall", the base of the two outputs expected here.
    std::filesystem::copy_file(dir.file("hall.v2.prp"), dir.file("v1.2/hall.v2.prp"));
    r = run({ "v1.2/hall.v2.prp", "Lamp" });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(exists("v1.2/hall.mtl"));
    // The mtllib line holds the bare file name because both files share a folder. "g Lamp" comes
    // right after it, so the table, which was not named, is left out.
    EXPECT_EQ(TempDir::read(dir.file("v1.2/hall.obj"))
                  .rfind("#Generated by Meshout\nmtllib hall.mtl\n\ng Lamp\n", 0),
        0u);
}

TEST_F(MeshoutTest, ExportsEveryObjectInWorldPlacementByDefault)
{
    // An unknown option is reported and passed over; the export still runs and ends with 0.
    ToolResult r = run({ "hall.v2.prp", "-q" });
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The expected count is read from the page through the library, so it follows the sample page
    // if that gains or loses objects.
    plResManager mgr;
    plPageInfo* page = mgr.ReadPage(dir.file("hall.v2.prp"));
    const size_t objects = mgr.getKeys(page->getLocation(), 1).size();
    EXPECT_EQ(r.out,
        "Unrecognized option: -q\nSuccessfully wrote " + std::to_string(objects) + " objects\n");
    // A material without a usable layer costs a message, not the export: the exit code is 0, and
    // the block is simply absent from the MTL file.
    EXPECT_NE(r.err.find("Cannot get layer for Unlit"), std::string::npos) << r.err;

    // Default names: the input up to its first dot.
    const std::string mtl = TempDir::read(dir.file("hall.mtl"));
    EXPECT_EQ(mtl.rfind("#Generated by Meshout\n", 0), 0u) << mtl;
    EXPECT_NE(mtl.find(kOak), std::string::npos) << mtl;
    EXPECT_NE(mtl.find(kGlass), std::string::npos) << mtl;
    EXPECT_EQ(mtl.find("Unlit"), std::string::npos) << mtl;

    const std::string obj = TempDir::read(dir.file("hall.obj"));
    EXPECT_EQ(obj.rfind("#Generated by Meshout\nmtllib hall.mtl\n", 0), 0u) << obj;
    // Searching for both texts as one shows that the lamp directly follows the table, which its
    // indices rely on: the table has 7 vertices, so the lamp begins at 8.
    EXPECT_NE(obj.find(kTableInWorld + kLampInWorld), std::string::npos) << obj;
    EXPECT_EQ(fileCount(), 4u); // age folder, page, OBJ, MTL: no temporary files left
}

// Named objects keep their stored positions. Options and names may be mixed in any order, and a
// name that matches nothing is neither counted nor a failure as long as another one is exported.
TEST_F(MeshoutTest, NamedObjectsAreExportedAsStored)
{
    std::filesystem::create_directory(dir.path() / "out");
    ToolResult r = run({ "hall.v2.prp", "-m", "t.mtl", "Table", "-o", "out/t.obj", "No Such" });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Successfully wrote 1 objects\n");
    // The whole file is compared, so nothing but the table may be in it. The MTL path is given
    // from the OBJ's folder: seen from out/, t.mtl is ../t.mtl.
    EXPECT_EQ(TempDir::read(dir.file("out/t.obj")),
        "#Generated by Meshout\nmtllib ../t.mtl\n" + kTableAsStored);
    EXPECT_NE(TempDir::read(dir.file("t.mtl")).find(kOak), std::string::npos);
    EXPECT_FALSE(exists("hall.obj"));
}

TEST_F(MeshoutTest, OutputsGetTheUsualPermissions)
{
    namespace fs = std::filesystem;
    // The tool inherits the mask, so setting it here makes the result independent of the caller:
    // new files get 0666 without 022, that is 0644.
    const mode_t oldMask = umask(022);
    ToolResult r = run({ "hall.v2.prp" });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write
        | fs::perms::group_read | fs::perms::others_read;
    EXPECT_EQ(fs::status(dir.file("hall.obj")).permissions(), readable);
    EXPECT_EQ(fs::status(dir.file("hall.mtl")).permissions(), readable);
    // A file that is replaced keeps its own permissions.
    fs::permissions(dir.file("hall.obj"),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
            | fs::perms::group_write);
    // The mode set above is 0660, which differs from 0644 both for the group and for others, so
    // replacing the file with a newly created one would show unless its mode was carried over.
    r = run({ "hall.v2.prp" });
    umask(oldMask);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(fs::status(dir.file("hall.obj")).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
            | fs::perms::group_write);
}

// Uses old.obj as the mark of an earlier export: it is named as the output of runs that fail while
// reading the page, and must still hold its text afterwards.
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
    // Half a page still exists and can be opened, so this reaches the reading of its contents,
    // which the missing file above does not.
    dir.write("cut.prp", page.substr(0, page.size() / 2));
    r = run({ "cut.prp", "-o", "old.obj" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cut.prp"), std::string::npos) << r.err;
    EXPECT_EQ(TempDir::read(dir.file("old.obj")), "earlier export\n");

    // Outputs that cannot be created.
    r = run({ "hall.v2.prp", "-m", "nowhere/t.mtl" });
    EXPECT_EQ(r.exitCode, 1);
    // Compared exactly, so failing to open the MTL file must be the one thing reported, with no
    // message about materials before it.
    EXPECT_EQ(r.err, "Error opening nowhere/t.mtl for writing!\n");
    r = run({ "hall.v2.prp", "-o", "nowhere/t.obj", "-m", "t.mtl" });
    EXPECT_EQ(r.exitCode, 1);
    // Searched for, since here the MTL file could be opened and messages about materials may stand
    // beside this one.
    EXPECT_NE(r.err.find("Error opening nowhere/t.obj for writing!\n"), std::string::npos);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(TempDir::read(dir.file("old.obj")), "earlier export\n");
}

// Checks the output from the reader's side. Matching text alone would not prove that an OBJ reader
// finds the MTL file and ties each mesh to the right material.
TEST_F(MeshoutTest, AnObjReaderFindsTheMaterialsAndBindsEveryMeshToItsOwn)
{
    namespace fs = std::filesystem;
    fs::create_directories(dir.path() / "pages");
    fs::copy_file(dir.file("hall.v2.prp"), dir.file("pages/hall.v2.prp"));
    fs::create_directories(dir.path() / "out");
    fs::create_directories(dir.path() / "mats dir");
    // The reader works from here, where there is no MTL file, so it can succeed only by following
    // mtllib from the OBJ's own folder.
    fs::create_directories(dir.path() / "elsewhere");
    struct Case {
        std::vector<std::string> args;
        const char* obj;
        const char* mtllib;
    };
    const Case cases[] = {
        { { "pages/hall.v2.prp" }, "pages/hall.obj", "mtllib hall.mtl\n" },
        // Folders apart, and spaces, which a reader takes as part of the name.
        { { "hall.v2.prp", "-o", "out/hall.obj", "-m", "mats dir/hall mats.mtl" }, "out/hall.obj",
            "mtllib ../mats dir/hall mats.mtl\n" },
    };
    // The table's two spans share Oak and are read as one mesh of 2 + 1 = 3 faces. The lamp's two
    // materials split it into two meshes under the same node.
    const std::vector<ReadMesh> meshes = {
        { "Table", "Oak", 3 },
        { "Lamp", "Frosted Glass", 1 },
        { "Lamp", "Unlit", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.obj);
        ToolResult r = run(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(TempDir::read(dir.file(c.obj)).find(c.mtllib), std::string::npos);

        // The OBJ is passed by its full path, because the reader does not run in the folder where
        // it was written.
        ReadScene scene = readWithAssimp(dir.file(c.obj), dir.file("elsewhere"));
        EXPECT_EQ(scene.meshes, meshes);
        // The MTL file was found: its colours and opacities reached the reader.
        bool oak = false, glass = false;
        // Unlit is not looked at here: it has no block in the MTL file and so no values to
        // compare.
        for (const ReadMaterial& m : scene.materials) {
            if (m.name == "Oak") {
                oak = true;
                EXPECT_EQ(m.diffuse, "0.750000 0.500000 0.250000");
            } else if (m.name == "Frosted Glass") {
                glass = true;
                EXPECT_EQ(m.diffuse, "0.250000 0.500000 1.000000");
                EXPECT_EQ(m.opacity, "0.250000");
            }
        }
        // Without this, a scene lacking both materials would pass, as the checks in the loop would
        // never run.
        EXPECT_TRUE(oak && glass) << scene.materials.size() << " materials";
    }
}

// An export that would be empty is an error, whether the page has no geometry or the names given
// match none. It must not create outputs or replace existing ones.
TEST_F(MeshoutTest, APageWithoutGeometryExportsNothingAndFails)
{
    namespace fs = std::filesystem;
    // The other tests use the second page; this one takes the main page, which holds no geometry
    // to export.
    for (const auto& entry : fs::directory_iterator(dir.path() / "age"))
        if (entry.path().string().find(SampleAgeInfo::MainPage()) != std::string::npos)
            fs::copy_file(entry.path(), dir.file("beach.prp"));
    ASSERT_TRUE(exists("beach.prp"));
    dir.write("old.obj", "earlier export\n");
    dir.write("old.mtl", "earlier materials\n");
    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    // The first row uses default names, so no output may appear; the others name existing files,
    // which must keep their text. "No Such" fails here because it is the only name, while beside
    // "Table" it is passed over.
    const Case cases[] = {
        { { "beach.prp" }, "Nothing was exported: beach.prp holds no geometry\n" },
        { { "beach.prp", "-o", "old.obj", "-m", "old.mtl" },
            "Nothing was exported: beach.prp holds no geometry\n" },
        { { "hall.v2.prp", "-o", "old.obj", "-m", "old.mtl", "No Such" },
            "Nothing was exported: the objects named hold no geometry in hall.v2.prp\n" },
    };
    for (const Case& c : cases) {
        ToolResult r = run(c.args);
        EXPECT_EQ(r.exitCode, 1) << testing::PrintToString(c.args);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Successfully"), std::string::npos) << r.out;
    }
    EXPECT_FALSE(exists("beach.obj"));
    EXPECT_FALSE(exists("beach.mtl"));
    // Both files could have been written, so their old text shows that the tool found out there
    // was nothing to export before replacing them.
    EXPECT_EQ(TempDir::read(dir.file("old.obj")), "earlier export\n");
    EXPECT_EQ(TempDir::read(dir.file("old.mtl")), "earlier materials\n");
}

} // namespace
