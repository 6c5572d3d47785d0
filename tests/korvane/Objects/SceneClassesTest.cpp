/*
 * Builds a small scene in a resource manager and checks that its objects keep their fields through
 * a page file, through PRC text and through the class conversions. buildScene makes the page with
 * the help of add and addRaw, and the tests then fetch the objects back by location and class
 * index. prcText and prcParse are the two halves of the text round trip. The page test runs once
 * for each listed version, writing with one manager and reading with another. The remaining tests
 * feed in damaged text or short streams and expect an exception.
 */
#include "Objects/Modifier/plModifier.h"
#include "Objects/Scene/plObjInterface.h"
#include "Objects/Scene/plSceneNode.h"
#include "Objects/Scene/plSceneObject.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcParser.h"
#include "ResManager/plFactory.h"
#include "ResManager/plResManager.h"
#include "Stream/hsRAMStream.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The location must be the same wherever it is used, since AddObject files under it and getKeys
// looks up by it, even in a second manager that has only read the file.
plLocation pageLocation()
{
    plLocation loc;
    loc.setSeqPrefix(3);
    loc.setPageNum(1);
    return loc;
}

// The object is named by init before it is added, and the plain pointer goes to the manager;
// nothing here deletes it afterwards.
template <class T> T* add(plResManager& mgr, const char* name)
{
    T* obj = new T;
    obj->init(name);
    mgr.AddObject(pageLocation(), obj);
    return obj;
}

// This makes an object from its class index alone, for classes this test has no header for. The
// index must be one the factory can make as a keyed object, because the result is used without a
// check.
hsKeyedObject* addRaw(plResManager& mgr, short type, const char* name)
{
    hsKeyedObject* obj = hsKeyedObject::Convert(plFactory::Create(type));
    obj->init(name);
    mgr.AddObject(pageLocation(), obj);
    return obj;
}

/// A page with a node, a scene object with every field set, and the raw
/// objects they refer to.
plPageInfo* buildScene(plResManager& mgr)
{
    // The page has to be in the manager with its location set before objects are added to that
    // location.
    plPageInfo* page = new plPageInfo("Age", "Page");
    page->setLocation(pageLocation());
    mgr.AddPage(page);
    plSceneNode* node = add<plSceneNode>(mgr, "Node");
    plSceneObject* obj = add<plSceneObject>(mgr, "Thing ü");
    // The top bit is set, so a signed or narrowed read would show. In the text the value appears
    // as 0xFFFFFF5A, which a later test searches for.
    obj->fFlags = 0xFFFFFF5A;
    // "b" goes in before "a" on purpose: the page test expects { "b", "a" }, so the order of
    // insertion has to survive and sorting would fail it.
    obj->setExclude("b");
    obj->setExclude("a");
    obj->setVolatile("v");
    obj->setDrawInterface(addRaw(mgr, 22, "Draw")->getKey());
    obj->setCoordInterface(addRaw(mgr, 21, "Coord")->getKey());
    obj->addInterface(addRaw(mgr, 210, "More")->getKey());
    obj->addModifier(addRaw(mgr, 162, "Mod 1")->getKey());
    obj->addModifier(addRaw(mgr, 119, "Mod 2")->getKey());
    // The object refers to the node and the node lists the object, so reading has to cope with a
    // reference that runs both ways.
    obj->setSceneNode(node->getKey());
    node->fSceneObjects.push_back(obj->getKey());
    node->fPoolObjects.push_back(addRaw(mgr, 7, "Mat")->getKey());
    return page;
}

std::string prcText(const plCreatable* obj)
{
    // The helper lives in an inner block so that it is finished with the stream before the bytes
    // are copied out.
    hsRAMStream stream;
    {
        pfPrcHelper prc(&stream);
        obj->prcWrite(&prc);
    }
    return std::string(reinterpret_cast<const char*>(stream.data()), stream.size());
}

// The text is parsed into an object that already exists, which keeps its own key; the manager is
// needed to resolve the keys named in the text.
void prcParse(plCreatable* obj, const std::string& text, plResManager& mgr)
{
    pfPrcParser parser;
    parser.readText(text.data(), text.size());
    obj->prcParse(parser.getRoot(), &mgr);
}

} // namespace

TEST(SceneClasses, TheHierarchyAnswersConvertAndClassInstance)
{
    std::unique_ptr<plCreatable> obj(plFactory::Create(1));
    ASSERT_TRUE(plSceneObject::Convert(obj.get()));
    EXPECT_TRUE(plSynchedObject::Convert(obj.get()));
    // 40 is the index of plSynchedObject, a base of the scene object, so it answers yes. 30 is
    // plModifier, which is not among its bases.
    EXPECT_TRUE(obj->ClassInstance(40));
    EXPECT_FALSE(obj->ClassInstance(30));
    EXPECT_FALSE(plSceneNode::Convert(obj.get()));
    EXPECT_STREQ(obj->ClassName(), "plSceneObject");
    std::unique_ptr<plCreatable> node(plFactory::Create(0));
    EXPECT_TRUE(plSceneNode::Convert(node.get()));
    EXPECT_FALSE(plSynchedObject::Convert(node.get()));
    std::unique_ptr<plCreatable> synched(plFactory::Create(40));
    EXPECT_TRUE(plSynchedObject::Convert(synched.get()));
    // The abstract bases are named but not made.
    EXPECT_EQ(plFactory::Create(16), nullptr);
    EXPECT_EQ(plFactory::Create(30), nullptr);
    EXPECT_STREQ(plFactory::ClassName(30), "plModifier");
}

// The parameter is the numeric value of a PlasmaVer, and each TEST_P below runs once for every
// value in the list given to INSTANTIATE_TEST_SUITE_P.
class SceneVersions : public ::testing::TestWithParam<uint32_t> {
};

TEST_P(SceneVersions, NodesAndObjectsSurviveAPage)
{
    TempDir dir;
    const std::string file = dir.file("scene.prp");
    {
        plResManager mgr;
        plPageInfo* page = buildScene(mgr);
        // The version must be set before WritePage, because it decides the format that the page is
        // written in.
        mgr.setVer(PlasmaVer(GetParam()), true);
        mgr.WritePage(file.c_str(), page);
    }
    // The writing manager is gone by now, so whatever is found below can only have come from the
    // file.
    plResManager mgr;
    mgr.ReadPage(file.c_str());
    const auto nodes = mgr.getKeys(pageLocation(), 0);
    const auto objects = mgr.getKeys(pageLocation(), 1);
    // The counts are asserted because the next lines index element 0; buildScene adds exactly one
    // object of each of these two classes.
    ASSERT_EQ(nodes.size(), 1u);
    ASSERT_EQ(objects.size(), 1u);
    plSceneNode* node = plSceneNode::Convert(nodes[0]->getObj());
    plSceneObject* obj = plSceneObject::Convert(objects[0]->getObj());
    ASSERT_TRUE(node && obj);
    EXPECT_EQ(obj->getKey()->getName(), "Thing ü");
    EXPECT_EQ(obj->fFlags, 0xFFFFFF5Au);
    EXPECT_EQ(obj->fExcludes, (std::vector<plString> { "b", "a" }));
    EXPECT_EQ(obj->fVolatiles, (std::vector<plString> { "v" }));
    ASSERT_TRUE(obj->getDrawInterface());
    EXPECT_EQ(obj->getDrawInterface()->getName(), "Draw");
    // A name alone would only show that the key was read. A non-null object shows that the key
    // also leads to the object loaded from the same page.
    EXPECT_TRUE(obj->getDrawInterface()->getObj());
    EXPECT_EQ(obj->getCoordInterface()->getName(), "Coord");
    // buildScene sets no simulation or audio interface, so these keys must come back empty rather
    // than pointing at something else.
    EXPECT_FALSE(obj->getSimInterface());
    EXPECT_FALSE(obj->getAudioInterface());
    ASSERT_EQ(obj->fInterfaces.size(), 1u);
    ASSERT_EQ(obj->fModifiers.size(), 2u);
    EXPECT_EQ(obj->fModifiers[0]->getName(), "Mod 1");
    EXPECT_EQ(obj->fModifiers[1]->getName(), "Mod 2");
    EXPECT_EQ(obj->getSceneNode(), node->getKey());
    ASSERT_EQ(node->fSceneObjects.size(), 1u);
    EXPECT_EQ(node->fSceneObjects[0], obj->getKey());
    ASSERT_EQ(node->fPoolObjects.size(), 1u);
    EXPECT_EQ(node->fPoolObjects[0]->getName(), "Mat");
}

INSTANTIATE_TEST_SUITE_P(Versions, SceneVersions,
    ::testing::Values(uint32_t(PlasmaVer::Prime), uint32_t(PlasmaVer::PotS), uint32_t(PlasmaVer::MOUL),
        uint32_t(PlasmaVer::EoA), uint32_t(PlasmaVer::HexIsle)));

TEST(SceneClasses, PrcTextRoundTripsAndIsStable)
{
    plResManager mgr;
    buildScene(mgr);
    for (short type : { short(0), short(1) }) {
        hsKeyedObject* obj = mgr.getKeys(pageLocation(), type)[0]->getObj();
        const std::string text = prcText(obj);
        std::unique_ptr<plCreatable> copy(plFactory::Create(type));
        // A fresh object has no key until init gives it one. The name does not matter for the
        // scene node, for which only the parse itself is tried.
        hsKeyedObject::Convert(copy.get())->init("Thing ü");
        prcParse(copy.get(), text, mgr);
        if (type == 1) {
            plSceneObject* so = plSceneObject::Convert(copy.get());
            EXPECT_EQ(so->fFlags, 0xFFFFFF5Au);
            EXPECT_EQ(so->fExcludes.size(), 2u);
            // The copy is parsed with the same manager, so its references must resolve to the very
            // keys that the original holds.
            EXPECT_EQ(so->getDrawInterface(), plSceneObject::Convert(obj)->getDrawInterface());
            EXPECT_EQ(so->fModifiers, plSceneObject::Convert(obj)->fModifiers);
        }
        // The key's own name is the object's; the rest reads back the same.
        prcParse(obj, text, mgr);
        EXPECT_EQ(prcText(obj), text);
    }
}

TEST(SceneClasses, AFailedParseLeavesTheObjectAsItWas)
{
    plResManager mgr;
    buildScene(mgr);
    plSceneObject* obj = plSceneObject::Convert(mgr.getKeys(pageLocation(), 1)[0]->getObj());
    const std::string before = prcText(obj);
    std::string broken = before;
    const size_t at = broken.find("0xFFFFFF5A");
    ASSERT_NE(at, std::string::npos);
    // The ten characters of the flags become 0x1FFFFFFFF, which needs 33 bits and so does not fit
    // the 32-bit field.
    broken.replace(at, 10, "0x1FFFFFFFF");
    EXPECT_THROW(prcParse(obj, broken, mgr), hsException);
    // Comparing the whole text shows a change in any written field, not just in the flags.
    EXPECT_EQ(prcText(obj), before);

    std::string unknown = before;
    // The unknown element goes in just ahead of the modifiers, after earlier elements that are
    // valid, so the failure comes when part of the text has already been taken in. Were
    // "<Modifiers" absent, insert would throw out_of_range and fail the test.
    unknown.insert(unknown.find("<Modifiers"), "<Bogus/>\n");
    EXPECT_THROW(prcParse(obj, unknown, mgr), hsException);
    EXPECT_EQ(prcText(obj), before);
}

TEST(SceneClasses, ACorruptCountIsRefusedBeforeItAllocates)
{
    plResManager mgr;
    hsRAMStream stream;
    stream.writeInt(0);        // flags
    // The count claims 65535 strings while the stream ends right after it.
    stream.writeShort(0xFFFF); // excluded states, but no bytes follow
    stream.seek(0);
    plSynchedObject obj;
    EXPECT_THROW(obj.read(&stream, &mgr), hsException);

    hsRAMStream keys;
    // This is the largest positive 32-bit signed count, 2147483647, so reserving room for it up
    // front would be a huge allocation.
    keys.writeInt(0x7FFFFFFF); // scene objects, but no bytes follow
    keys.seek(0);
    plSceneNode node;
    EXPECT_THROW(node.read(&keys, &mgr), hsException);
}

TEST(SceneClasses, InterfacePropertiesAndOwnerRoundTripAsText)
{
    // No interface class is made yet; a local one shows the base's fields.
    class TestInterface : public plObjInterface {
    public:
        // Index 21 is the one buildScene uses for its "Coord" object, so this class goes by an
        // index and a name that are already known.
        short ClassIndex() const override { return 21; }
        const char* ClassName() const override { return "plCoordinateInterface"; }
        // This takes over the contents of another object of the same class, such as IMakeEmpty
        // returns. The cast is to a reference, so any other class raises std::bad_cast instead of
        // giving null.
        void IMoveContents(plCreatable& from) override
        {
            *this = std::move(dynamic_cast<TestInterface&>(from));
        }
        plCreatable* IMakeEmpty() const override { return new TestInterface; }
    };
    plResManager mgr;
    buildScene(mgr);
    TestInterface intf;
    intf.init("Coords");
    intf.setOwner(mgr.getKeys(pageLocation(), 1)[0]);
    // Bits 0 and 2 are set and bit 1 is left clear, so a shift by one place would show.
    intf.fProps.set(0);
    intf.fProps.set(2);
    const std::string text = prcText(&intf);
    TestInterface copy;
    copy.init("Coords");
    prcParse(&copy, text, mgr);
    EXPECT_EQ(copy.getOwner(), intf.getOwner());
    EXPECT_TRUE(copy.fProps.get(0));
    EXPECT_FALSE(copy.fProps.get(1));
    EXPECT_TRUE(copy.fProps.get(2));

    // The same two fields now go through the binary form; the stream must be put back to its start
    // before reading.
    hsRAMStream stream;
    intf.write(&stream, &mgr);
    stream.seek(0);
    TestInterface read;
    read.read(&stream, &mgr);
    EXPECT_EQ(read.getOwner(), intf.getOwner());
    EXPECT_EQ(read.fProps, intf.fProps);
}
