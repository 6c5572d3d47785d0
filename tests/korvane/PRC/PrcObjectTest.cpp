/*
 * Checks the path from object to PRC text and back for whole sample ages, single raw objects and
 * keys. forEverySampleObject writes the sample ages, loads each page and hands each object to a
 * callback, which turns it into text, parses that and compares binary bodies. The body is the
 * measure of equality, since objects have no comparison of their own here. Other tests cover text
 * with bulk data left out, whole page and age documents, and parsing in place, where a failure
 * must leave the object unchanged.
 */
#include "SampleAge.h"
#include "TempDir.h"

#include "Debug/hsExceptions.h"
#include "Objects/hsKeyedObject.h"
#include "Objects/plRawKeyedObject.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcParser.h"
#include "ResManager/plResManager.h"
#include "Stream/hsRAMStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

// The exclude flags must be set before prcWrite, as they tell the object what to leave out. The
// inner block ends the helper before the bytes are copied.
std::string prcOf(const plCreatable* obj, unsigned exclude = 0)
{
    hsRAMStream S;
    {
        pfPrcHelper prc(&S);
        prc.exclude(exclude);
        obj->prcWrite(&prc);
    }
    return std::string(reinterpret_cast<const char*>(S.data()), S.size());
}

std::vector<uint8_t> bodyOf(plResManager& mgr, const plCreatable* obj)
{
    hsRAMStream S;
    obj->write(&S, &mgr);
    return S.buffer();
}

// The parser is returned rather than its root, because the root is a plain pointer into the
// parser's tree; callers keep the parser for as long as they use the tags.
std::unique_ptr<pfPrcParser> parse(const std::string& text)
{
    auto parser = std::make_unique<pfPrcParser>();
    parser->readText(text.data(), text.size());
    return parser;
}

/// Calls `check` with every object of the sample age in every version, each
/// page read into a manager of its own.
void forEverySampleObject(const std::function<void(plResManager&, const plKey&)>& check)
{
    TempDir dir;
    for (const std::string& path : WriteAllSampleAges(dir.path().string())) {
        // A new manager for each page keeps objects of one version from being found while another
        // is tested. Keys passed to the callback are good only during the call.
        plResManager mgr;
        plPageInfo* page = mgr.ReadPage(path);
        for (short type : mgr.getTypes(page->getLocation()))
            for (const plKey& key : mgr.getKeys(page->getLocation(), type))
                check(mgr, key);
    }
}

} // namespace

TEST(PrcObjectTest, EverySampleObjectParsesBackIdentical)
{
    size_t objects = 0;
    forEverySampleObject([&](plResManager& mgr, const plKey& key) {
        hsKeyedObject* obj = key->getObj();
        std::string text = prcOf(obj);
        auto parser = parse(text);
        // The class of the new object comes from the root element, and the caller owns the result.
        // The original stays in the manager, so the two can be compared side by side.
        std::unique_ptr<plCreatable> back(mgr.prcParseCreatable(parser->getRoot()));
        // The assertion returns from the lambda only, so the remaining objects are still visited,
        // but this one is not counted.
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(back->ClassIndex(), obj->ClassIndex());
        EXPECT_EQ(bodyOf(mgr, back.get()), bodyOf(mgr, obj)) << text;
        // The new object has to carry the same identity as the original, which the key element in
        // its text supplies.
        EXPECT_EQ(hsKeyedObject::Convert(back.get())->getKey()->getUoid(), key->getUoid())
            << text;
        EXPECT_EQ(prcOf(back.get()), text);
        ++objects;
    });
    // Without a lower bound the test would pass if no sample object were visited at all.
    EXPECT_GT(objects, 100u);
}

// Text written with the texture and vertex data left out (Textdump's and
// SearchTool's kind) either parses back into the very same object or is
// refused with the reason; a new object made from it (ObjectTool's add)
// is never one that a page could not hold.
TEST(PrcObjectTest, TextWithoutDataParsesBackWholeOrIsRefused)
{
    // This collects class names, so a class appears once however many of its objects are refused,
    // and a single refusal is enough to put it there.
    std::set<std::string> refused;
    forEverySampleObject([&](plResManager& mgr, const plKey& key) {
        hsKeyedObject* obj = key->getObj();
        const std::string text
            = prcOf(obj, pfPrcHelper::kExcludeTextureData | pfPrcHelper::kExcludeVertexData);
        auto parser = parse(text);
        std::unique_ptr<plCreatable> back;
        try {
            back.reset(mgr.prcParseCreatable(parser->getRoot()));
        } catch (const hsException& e) {
            const std::string why = e.what();
            // Only these two reasons are accepted. Any other exception text fails the test even
            // though the parse was refused.
            EXPECT_TRUE(why.find("holds no image data") != std::string::npos
                || why.find("outside buffer group") != std::string::npos)
                << obj->ClassName() << ": " << why;
            refused.insert(obj->ClassName());
            // A refused text yields no object, so there is no body to compare and the callback
            // ends here.
            return;
        }
        ASSERT_TRUE(back) << text;
        // When the parse succeeds, the body must match the full original, so data that was left
        // out cannot go missing unnoticed.
        EXPECT_EQ(bodyOf(mgr, back.get()), bodyOf(mgr, obj)) << text;
    });
    // The exact set is checked both ways: a class that starts to be refused fails the test, and so
    // does one that no longer is.
    EXPECT_EQ(
        refused, (std::set<std::string> { "plCubicEnvironmap", "plDrawableSpans", "plMipmap" }));
}

TEST(PrcObjectTest, PageTextHoldsEveryObjectAndParses)
{
    TempDir dir;
    std::vector<std::string> written = WriteSampleAge(dir.path().string(), PlasmaVer::MOUL);
    plResManager mgr;
    // The second path returned is a page file; the first, used further down, is the age file.
    plPageInfo* page = mgr.ReadPage(written[1]);
    hsRAMStream S;
    {
        pfPrcHelper prc(&S);
        mgr.WritePagePrc(&prc, page);
    }
    auto parser = parse(std::string(reinterpret_cast<const char*>(S.data()), S.size()));
    const pfPrcTag* root = parser->getRoot();
    EXPECT_EQ(root->getName(), "Page");
    EXPECT_EQ(root->getParam("AgeName"), SampleAgeInfo::AgeName());
    EXPECT_EQ(root->getParam("PageName"), SampleAgeInfo::MainPage());
    // Each object on the page is one direct child of the root, so the two counts must agree.
    EXPECT_EQ(root->countChildren(), page->getNumObjects());

    hsRAMStream ageText;
    {
        pfPrcHelper prc(&ageText);
        mgr.WriteAgePrc(&prc, mgr.ReadAge(written[0], false));
    }
    auto ageParser
        = parse(std::string(reinterpret_cast<const char*>(ageText.data()), ageText.size()));
    EXPECT_EQ(ageParser->getRoot()->getName(), "Age");
    EXPECT_EQ(ageParser->getRoot()->countChildren(), 2u);
}

TEST(PrcObjectTest, ParseInPlaceKeepsTheKeyAndIsAllOrNothing)
{
    plResManager mgr;
    // The raw object keeps its body as plain bytes, which makes the text easy to edit by hand
    // below.
    auto* obj = new plRawKeyedObject(0x7C);
    obj->setData({ 1, 2, 3, 4 });
    obj->init("Door");
    mgr.AddObject(plLocation(2, 0), obj);
    plKey key = obj->getKey();

    std::string text = prcOf(obj);
    std::string edited = text;
    // The bytes 01 02 03 04 become 0A 0B, and the size attribute must change from 4 to 2 along
    // with them, as a mismatch is refused further down.
    edited.replace(edited.find("01020304"), 8, "0A0B");
    edited.replace(edited.find("Size=\"4\""), 8, "Size=\"2\"");
    // The name in the text is changed to show that it is ignored: parsing in place keeps the key,
    // which must still read "Door".
    edited.replace(edited.find("Name=\"Door\""), 11, "Name=\"Other\"");
    auto parser = parse(edited);
    obj->prcParse(parser->getRoot(), &mgr);
    EXPECT_EQ(obj->getData(), (std::vector<uint8_t> { 0x0A, 0x0B }));
    EXPECT_EQ(obj->getKey(), key);
    EXPECT_EQ(key->getName(), "Door");
    EXPECT_EQ(key->getObj(), obj);

    const char* broken[] = {
        "<plResponderModifier><Self><plKey Name=\"D\" Type=\"plResponderModifier\" "
        "Location=\"2;0\"/></Self>"
        "<RawData Size=\"2\">0102</RawData><RawData Size=\"1\">0Z</RawData></plResponderModifier>",
        "<plResponderModifier><Nonsense/></plResponderModifier>",
        "<plSceneObject/>",
        "<plResponderModifier><RawData Size=\"3\">0102</RawData></plResponderModifier>",
    };
    for (const char* bad : broken) {
        auto badParser = parse(bad);
        try {
            obj->prcParse(badParser->getRoot(), &mgr);
            // Reached only when the parse did not throw; the loop goes on to the next text.
            ADD_FAILURE() << bad;
        } catch (const hsException& e) {
            EXPECT_NE(std::string(e.what()).find("line 1"), std::string::npos) << e.what();
        }
        // The expected bytes are those of the successful edit above, not the first four, since
        // that edit is the last one that may take effect.
        EXPECT_EQ(obj->getData(), (std::vector<uint8_t> { 0x0A, 0x0B })) << bad;
    }
}

TEST(PrcObjectTest, KeyElementsCarryEveryUoidField)
{
    plResManager mgr;
    // Each field gets its own value, including a negative prefix and a name with markup characters
    // and a non-ASCII letter, so a lost or swapped field breaks the comparison below.
    plUoid uoid(plLocation(-4, 12, plLocation::kVolatile), 0x55, "Sün & <Shade>");
    uoid.setID(33);
    uoid.setLoadMask(plLoadMask(0x12, 0x34));
    uoid.setCloneID(5);
    uoid.setClonePlayerID(6);
    plKey key(new plKeyData(uoid));
    // The second key is empty and has to be written and read back as an empty key; it has no uoid,
    // so the loop skips the other checks.
    for (const plKey& k : { key, plKey() }) {
        hsRAMStream S;
        {
            pfPrcHelper prc(&S);
            plResManager::PrcWriteKey(&prc, k);
        }
        auto parser = parse(std::string(reinterpret_cast<const char*>(S.data()), S.size()));
        plKey back = mgr.prcParseKey(parser->getRoot());
        if (!k) {
            EXPECT_FALSE(back.exists());
            continue;
        }
        EXPECT_EQ(back->getUoid(), uoid);
        // Parsing must also register the key with the manager's collector, not just return it.
        EXPECT_TRUE(mgr.getKeyCollector().isFiled(back));
    }
    auto bad = parse("<plKey Name=\"x\" Type=\"plNothing\" Location=\"1;1\"/>");
    EXPECT_THROW(mgr.prcParseKey(bad->getRoot()), hsBadParamException);
    // The two numbers of a location are parted by a semicolon, so the dash makes this one invalid
    // although its type is known.
    auto badLoc = parse("<plKey Name=\"x\" Type=\"plSceneObject\" Location=\"1-1\"/>");
    EXPECT_THROW(mgr.prcParseKey(badLoc->getRoot()), hsBadParamException);
}
