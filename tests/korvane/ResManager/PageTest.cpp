/*
 * Checks reading, writing, converting, moving and unloading whole pages through plResManager. A
 * page read from disk sets the manager's version, fills the page's objects and files their keys;
 * writing uses the version then in force. Many tests write a page and read it back with a second
 * manager, so the result comes from the file and not from state left in memory. The SamplePages
 * tests share one set of sample files, while the PageTest tests make their own folders.
 */
#include "SampleAge.h"
#include "TempDir.h"

#include "Debug/hsExceptions.h"
#include "Objects/hsKeyedObject.h"
#include "Objects/plRawKeyedObject.h"
#include "ResManager/plResManager.h"
#include "Stream/hsRAMStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <sys/stat.h>

namespace {

// Holds copies of the uoid and the bytes, so a snapshot stays valid after the manager it came from
// is gone.
struct ObjectSnapshot {
    plUoid uoid;
    std::vector<uint8_t> body;
    bool operator==(const ObjectSnapshot& other) const
    {
        return uoid == other.uoid && body == other.body;
    }
};

// Every loaded object of a page: its key and its record as written at
// version 0, in query order.
std::vector<ObjectSnapshot> snapshot(plResManager& mgr, const plLocation& loc)
{
    // With true the query leaves out keys without an object, which is what allows getObj() to be
    // dereferenced below.
    std::vector<ObjectSnapshot> all;
    for (short type : mgr.getTypes(loc, true))
        for (const plKey& key : mgr.getKeys(loc, type, true)) {
            // A fixed stream version makes the bytes comparable even when the pages were read from
            // files of different versions.
            hsRAMStream S(PlasmaVer::pvUnknown);
            key->getObj()->write(&S, &mgr);
            all.push_back({ key->getUoid(), S.buffer() });
        }
    return all;
}

std::string samplePath(const TempDir& dir, const char* folder, const plString& file)
{
    return dir.file(std::string(folder) + "/" + file.str());
}

// The samples are written once for the whole suite. A test must not change them and has to remove
// what it adds, because later tests read the same folder.
class SamplePages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        pages = WriteAllSampleAges(dir->path().string());
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    // A pointer, so that the folder is made and freed with the suite and not during static
    // initialization and exit.
    static TempDir* dir;
    static std::vector<std::string> pages;
};

TempDir* SamplePages::dir = nullptr;
std::vector<std::string> SamplePages::pages;

// A new empty page in a manager set to write MOUL.
plPageInfo* addNewPage(plResManager& mgr, const char* age, const char* name, plLocation location)
{
    mgr.setVer(PlasmaVer::MOUL, true);
    auto* page = new plPageInfo(age, name);
    page->setLocation(location);
    mgr.AddPage(page);
    return page;
}

} // namespace

TEST_F(SamplePages, EveryPageWritesBackByteIdenticalInItsOwnVersion)
{
    ASSERT_EQ(pages.size(), SampleAgeInfo::Versions().size() * 4);
    // The two bits of mode give the four combinations: bit 0 reads objects as stubs and bit 1 maps
    // the files. Mode 3 does both.
    for (int mode = 0; mode < 4; ++mode) {
        const bool stub = mode & 1;
        for (const std::string& path : pages) {
            plResManager mgr;
            // Set before ReadPage, so that the read already runs in the chosen mode.
            mgr.setMapPageFiles(mode & 2);
            plPageInfo* page = mgr.ReadPage(path, stub);
            // An empty page would compare equal without testing any object.
            ASSERT_GT(page->getNumObjects(), 0u) << path;
            std::string copy = path + ".copy";
            mgr.WritePage(copy, page);
            EXPECT_EQ(TempDir::read(copy), TempDir::read(path)) << path;
            // Removed at once, so the next mode starts without leftovers and the sample folder
            // stays as it was.
            std::filesystem::remove(copy);
        }
    }
}

TEST_F(SamplePages, ReadingSetsTheManagersVersion)
{
    for (const auto& version : SampleAgeInfo::Versions()) {
        plResManager mgr;
        // The file name depends on the version: the district family puts "District_" between the
        // age and the page name.
        plString name = plString::Format("%s_%s%s.prp", SampleAgeInfo::AgeName(),
            version.ver.isDistrictFamily() ? "District_" : "", SampleAgeInfo::MainPage());
        plPageInfo* page = mgr.ReadPage(samplePath(*dir, version.folder, name));
        // No version is passed in; the manager has to learn it from the file.
        EXPECT_EQ(uint32_t(mgr.getVer()), uint32_t(version.ver));
        EXPECT_EQ(page->getAge(), SampleAgeInfo::AgeName());
        EXPECT_EQ(page->getPage(), SampleAgeInfo::MainPage());
        EXPECT_EQ(page->getReleaseVersion(), 3u);
        EXPECT_EQ(page->getLocation(), plLocation(SampleAgeInfo::SeqPrefix(), 0));
    }
}

TEST_F(SamplePages, ConversionChainKeepsEveryObjectAndKey)
{
    plString name = plString::Format(
        "%s_District_%s.prp", SampleAgeInfo::AgeName(), SampleAgeInfo::SecondPage());
    // The chain starts from the Prime file, so the name has the district form. The later files get
    // plain names of their own.
    std::string start = samplePath(*dir, "prime", name);
    std::vector<ObjectSnapshot> original;
    plLocation loc;
    {
        plResManager mgr;
        loc = mgr.ReadPage(start)->getLocation();
        original = snapshot(mgr, loc);
        ASSERT_FALSE(original.empty());
    }
    // Each step reads the file written by the step before, so something lost in one conversion
    // stays lost and shows in the comparison with the original.
    std::string current = start;
    for (PlasmaVer target :
        { PlasmaVer(PlasmaVer::MOUL), PlasmaVer(PlasmaVer::EoA), PlasmaVer(PlasmaVer::PotS) }) {
        plResManager mgr;
        plPageInfo* page = mgr.ReadPage(current);
        unsigned read = page->getNumObjects();
        // Must come after ReadPage, which sets the version to that of the file it reads.
        mgr.setVer(target, true);
        std::string next = dir->file(plString::Format("chain.%08X.prp", uint32_t(target)).str());
        mgr.WritePage(next, page);
        EXPECT_EQ(page->getNumObjects(), read);
        current = next;

        // A second manager reads the result, since the first one still holds the objects it
        // loaded.
        plResManager check;
        check.ReadPage(current);
        EXPECT_EQ(uint32_t(check.getVer()), uint32_t(target));
        EXPECT_EQ(snapshot(check, loc), original);
    }
}

TEST_F(SamplePages, KeysRecordTheirRecordsPositionInTheFile)
{
    plResManager mgr;
    plPageInfo* page = mgr.ReadPage(pages.front());
    std::string bytes = TempDir::read(pages.front());
    for (short type : mgr.getTypes(page->getLocation()))
        for (const plKey& key : mgr.getKeys(page->getLocation(), type)) {
            // The sum is made in 64 bits. In 32 bits a start of 0xFFFFFFF0 and a length of 0x20
            // would wrap to 0x10 and pass.
            ASSERT_LE(uint64_t(key->getStartPos()) + key->getDataLen(), bytes.size());
            hsRAMStream S(mgr.getVer());
            // Just this record's bytes are copied, so a wrong start or length cannot be hidden by
            // its neighbours.
            S.copyFrom(bytes.data() + key->getStartPos(), key->getDataLen());
            std::unique_ptr<plCreatable> obj(mgr.ReadCreatable(&S, false, int(key->getDataLen())));
            ASSERT_TRUE(obj);
            // The record carries its own key, and a match shows that the position belongs to this
            // object and not to another one.
            EXPECT_TRUE(
                hsKeyedObject::Convert(obj.get())->getKey()->getUoid().sameObject(key->getUoid()));
        }
}

TEST_F(SamplePages, RereadingALoadedPageReplacesItAndRunsTheUnloadCallback)
{
    plResManager mgr;
    std::vector<plLocation> unloaded;
    mgr.SetPageUnloadFunc([&](const plLocation& loc) { unloaded.push_back(loc); });
    plPageInfo* first = mgr.ReadPage(pages.front());
    // Copied out of the page now, because the second read replaces the page that first points to.
    plLocation loc = first->getLocation();
    plKey heldKey = mgr.getKeys(loc, mgr.getTypes(loc).front()).front();
    plPageInfo* second = mgr.ReadPage(pages.front());
    // Comparing the whole list also shows that the callback ran exactly once.
    EXPECT_EQ(unloaded, std::vector<plLocation> { loc });
    EXPECT_EQ(mgr.getLocations(), std::vector<plLocation> { loc });
    EXPECT_EQ(mgr.FindPage(loc), second);
    // A key held across the reload gets its object back.
    EXPECT_TRUE(heldKey.isLoaded());
    // The same key is back in the same place, so the reload reused it instead of filing a new one
    // beside it.
    EXPECT_EQ(mgr.getKeys(loc, heldKey->getType()).front(), heldKey);
}

TEST_F(SamplePages, ProgressReachesTheObjectCount)
{
    plResManager mgr;
    size_t lastDone = 0, lastTotal = 0;
    const plPageInfo* seen = nullptr;
    // The lambda keeps just the latest values, so the checks below see the final report.
    // SetProgressFunc returns the function it replaces, which is empty the first time.
    auto old = mgr.SetProgressFunc([&](const plPageInfo* page, size_t done, size_t total) {
        seen = page;
        lastDone = done;
        lastTotal = total;
    });
    EXPECT_FALSE(old);
    plPageInfo* page = mgr.ReadPage(pages.front());
    EXPECT_EQ(seen, page);
    EXPECT_EQ(lastDone, page->getNumObjects());
    EXPECT_EQ(lastTotal, page->getNumObjects());
    // Passing null removes the callback and hands back the one set above.
    EXPECT_TRUE(mgr.SetProgressFunc(nullptr));
}

TEST_F(SamplePages, ReadAgeLoadsEveryExistingPage)
{
    for (const auto& version : SampleAgeInfo::Versions()) {
        plResManager mgr;
        std::string agePath
            = samplePath(*dir, version.folder, plString(SampleAgeInfo::AgeName()) + ".age");
        // Reading an age with true also loads its pages; with false, as further down, just the age
        // description is read.
        plAgeInfo* age = mgr.ReadAge(agePath, true);
        EXPECT_EQ(age->getAgeName(), SampleAgeInfo::AgeName());
        // The four are the age's listed pages and its common pages together. The loops below look
        // up both kinds.
        EXPECT_EQ(mgr.getLocations().size(), 4u) << version.folder;
        EXPECT_EQ(uint32_t(mgr.getVer()), uint32_t(version.ver));
        for (size_t i = 0; i < age->getNumPages(); ++i) {
            EXPECT_TRUE(std::filesystem::exists(
                samplePath(*dir, version.folder, age->getPageFilename(i, mgr.getVer()))));
            // Page locations are asked for by version, so the version the manager took from the
            // files is passed along.
            EXPECT_NE(mgr.FindPage(age->getPageLoc(i, mgr.getVer())), nullptr);
        }
        for (size_t i = 0; i < age->getNumCommonPages(mgr.getVer()); ++i)
            EXPECT_NE(mgr.FindPage(age->getCommonPageLoc(i, mgr.getVer())), nullptr);

        plResManager onlyAge;
        onlyAge.ReadAge(agePath, false);
        EXPECT_TRUE(onlyAge.getLocations().empty());
    }
}

TEST(PageTest, ReadAgeSkipsMissingPages)
{
    TempDir dir;
    std::vector<std::string> written = WriteSampleAge(dir.path().string(), PlasmaVer::EoA);
    // The first entry is the age file and the pages follow it, so this removes one page of four.
    std::filesystem::remove(written[2]);
    plResManager mgr;
    mgr.ReadAge(written[0], true);
    EXPECT_EQ(mgr.getLocations().size(), 3u);
}

TEST(PageTest, NewPageWithObjectsWritesAndReadsBack)
{
    TempDir dir;
    plResManager mgr;
    plPageInfo* page = addNewPage(mgr, "Fresh Äge", "Page One", plLocation(9, 1));
    std::unique_ptr<plCreatable> created(plFactory::Create(1));
    // The converted pointer is the same object; created still owns it in case the assertion below
    // ends the test.
    hsKeyedObject* obj = hsKeyedObject::Convert(created.get(), true);
    ASSERT_TRUE(obj);
    obj->init("New Scene Object");
    mgr.AddObject(page->getLocation(), obj);
    // The manager owns the object from here on. Without the release, it would be freed twice.
    created.release();
    std::string path = dir.file("fresh.prp");
    mgr.WritePage(path, page);
    // The count is checked after the write, with the object added by hand and not read from a
    // file.
    EXPECT_EQ(page->getNumObjects(), 1u);

    plResManager back;
    plPageInfo* read = back.ReadPage(path);
    EXPECT_EQ(read->getAge(), "Fresh Äge");
    ASSERT_EQ(back.getKeys(plLocation(9, 1), 1).size(), 1u);
    EXPECT_EQ(back.getKeys(plLocation(9, 1), 1)[0]->getName(), "New Scene Object");
}

TEST(PageTest, ALargePageKeepsEveryRecordAcrossTheWritersBlocks)
{
    // Some 4 MiB of records of every size around a kilobyte: records and
    // the index cross the boundaries of the blocks the writer hands to the
    // disk at every offset.
    TempDir dir;
    plResManager mgr;
    plPageInfo* page = addNewPage(mgr, "Large Age", "Large Page", plLocation(77, 3));
    std::map<std::string, std::vector<uint8_t>> bodies;
    // A fixed seed and unsigned wraparound give the same sizes and bytes on each run, so a failure
    // can be repeated.
    uint32_t x = 12345;
    for (int i = 0; i < 4000; ++i) {
        x = x * 1103515245u + 12345u;
        // Sizes run from 700 to 1399, about 1050 on average, and 4000 of them make some 4.2
        // million bytes. The upper bits are used because the low bits of such a generator repeat
        // quickly.
        std::vector<uint8_t> body(700 + (x >> 16) % 700);
        for (uint8_t& b : body) {
            x = x * 1103515245u + 12345u;
            b = uint8_t(x >> 24);
        }
        // Odd numbers get class 0x4E and even ones 0x51, so the index has two classes and the
        // objects are not stored in the order they were added.
        auto* obj = new plRawKeyedObject(i % 2 ? 0x004E : 0x0051);
        obj->setData(body);
        std::string name = "Large object " + std::to_string(i);
        obj->init(name);
        mgr.AddObject(page->getLocation(), obj);
        bodies[name] = std::move(body);
    }
    std::string first = dir.file("large.prp");
    mgr.WritePage(first, page);

    // Read back raw, as stored: every body is whole.
    plResManager back;
    plPageInfo* read = back.ReadPage(first, true);
    size_t seen = 0;
    for (short type : back.getTypes(read->getLocation()))
        for (const plKey& key : back.getKeys(read->getLocation(), type)) {
            auto* raw = dynamic_cast<plRawKeyedObject*>(key->getObj());
            ASSERT_TRUE(raw);
            // Looked up by name, since the query goes class by class. A name that was not written
            // would find an empty body and fail.
            EXPECT_EQ(raw->getData(), bodies[key->getName().str()]) << key->getName().c_str();
            ++seen;
        }
    // The loop alone would not notice missing objects; the count does.
    EXPECT_EQ(seen, bodies.size());

    // Written again it is the same file, and no room is kept past its end.
    std::string second = dir.file("again.prp");
    back.WritePage(second, read);
    EXPECT_EQ(TempDir::read(second), TempDir::read(first));
    struct stat info;
    ASSERT_EQ(stat(second.c_str(), &info), 0);
    // st_blocks counts units of 512 bytes, so this compares the space taken on disk with the file
    // length and allows less than 1 MiB on top.
    EXPECT_LT(uint64_t(info.st_blocks) * 512, uint64_t(info.st_size) + (1u << 20));
}

TEST(PageTest, ChangeLocationMovesPageAndKeysOrRefusesQuietly)
{
    TempDir dir;
    std::vector<std::string> written = WriteSampleAge(dir.path().string(), PlasmaVer::PotS);
    plResManager mgr;
    plPageInfo* a = mgr.ReadPage(written[1]);
    plPageInfo* b = mgr.ReadPage(written[2]);
    plLocation from = a->getLocation();
    plLocation to(500, 5);
    // Counted before the move, as the old location has no keys afterwards.
    size_t count = mgr.getKeyCollector().countKeys(from);
    mgr.ChangeLocation(from, to);
    EXPECT_EQ(mgr.FindPage(to), a);
    EXPECT_EQ(mgr.FindPage(from), nullptr);
    EXPECT_EQ(mgr.getKeyCollector().countKeys(to), count);
    for (short type : mgr.getTypes(to))
        for (const plKey& key : mgr.getKeys(to, type))
            EXPECT_EQ(key->getLocation(), to);

    // The refusal throws nothing, so a caller has to look the page up to learn whether it moved.
    mgr.ChangeLocation(to, b->getLocation()); // occupied: refused
    EXPECT_EQ(mgr.FindPage(to), a);

    std::string moved = dir.file("moved.prp");
    mgr.WritePage(moved, a);
    plResManager back;
    // The page read back reports the new location, which shows that the move reached the file as
    // well.
    EXPECT_EQ(back.ReadPage(moved)->getLocation(), to);
}

TEST(PageTest, AFailedWriteLeavesTheOldFileAlone)
{
    TempDir dir;
    // The page is written over the file it was read from, so a failure halfway could destroy the
    // only copy.
    std::vector<std::string> written = WriteSampleAge(dir.path().string(), PlasmaVer::PotS);
    std::string before = TempDir::read(written[1]);
    plResManager mgr;
    plPageInfo* page = mgr.ReadPage(written[1]);
    // A location that no page ID can hold makes the header write fail.
    mgr.ChangeLocation(page->getLocation(), plLocation(100000, 0));
    // 100000 does not fit in the 16 bits kept for the prefix. ChangeLocation accepts it, and the
    // write is what throws.
    EXPECT_THROW(mgr.WritePage(written[1], page), hsBadParamException);
    EXPECT_EQ(TempDir::read(written[1]), before);
    size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    // An unchanged count means that the failed write left no temporary file behind.
    EXPECT_EQ(files, written.size());
}

TEST(PageTest, UnloadedPagesObjectsAreFreedAndDanglingKeysStayFiled)
{
    TempDir dir;
    std::vector<std::string> written = WriteSampleAge(dir.path().string(), PlasmaVer::PotS);
    plResManager mgr;
    plPageInfo* page = mgr.ReadPage(written[1]);
    plLocation loc = page->getLocation();
    std::vector<short> types = mgr.getTypes(loc);
    // A single handle is held, so this key alone has a reason to stay filed after the unload.
    plKey held = mgr.getKeys(loc, types.back()).back();
    mgr.UnloadPage(loc);
    EXPECT_EQ(mgr.FindPage(loc), nullptr);
    EXPECT_FALSE(held.isLoaded());
    // The other keys of the page are dropped with it; the held one stays, so that a later read can
    // give it its object back.
    EXPECT_EQ(mgr.getKeyCollector().countKeys(loc), 1u);
    EXPECT_TRUE(mgr.getTypes(loc, true).empty());
}
