/*
 * Checks modifier classes on three levels: class ancestry, the accessors for targets, keys and
 * stages, and the refusal of damaged input. Objects are built on the stack or by plFactory, while
 * keys come from a plResManager local to the test. Bad binary bodies go through expectReadFails
 * and bad PRC text through expectParseFails; both want an hsException whose message contains a
 * given word, and the second also compares the object's body before and after.
 */
#include "ObjectRoundTrip.h"

#include "Objects/Modifier/plDirectShadowMaster.h"
#include "Objects/Modifier/plFadeOpacityMod.h"
#include "Objects/Modifier/plImageLibMod.h"
#include "Objects/Modifier/plInterfaceInfoModifier.h"
#include "Objects/Modifier/plMsgForwarder.h"
#include "Objects/Modifier/plMultistageBehMod.h"
#include "Objects/Modifier/plOneShotMod.h"
#include "Objects/Modifier/plPanicLinkRegion.h"
#include "Objects/Modifier/plPickingDetector.h"
#include "Objects/Modifier/plPointShadowMaster.h"
#include "Objects/Modifier/plSpawnModifier.h"
#include "Objects/Modifier/plSubworldRegionDetector.h"
#include "Objects/Python/plPythonFileMod.h"

using namespace kvtest;

namespace {

plKey fileKey(plResManager& mgr, short type, const char* name)
{
    // The key is made from location, type and name, with no object added behind it. That is enough
    // for tests that just store and compare keys.
    return mgr.resolveUoid(plUoid(plLocation(9, 0), type, name));
}

plAnimStage* stageNamed(const char* name)
{
    // The caller holds the new stage until it is passed to addStage, which hands it to the
    // behaviour.
    auto* stage = new plAnimStage;
    stage->fAnimName = name;
    return stage;
}

} // namespace

TEST(ModifierTest, ModifiersAreModifiersAndConvertAlongTheirHierarchy)
{
    plSubworldRegionDetector subworld;
    plPanicLinkRegion panic;
    plPickingDetector picking;
    plMsgForwarder forwarder;
    plPointShadowMaster shadow;
    plFadeOpacityMod fade;
    // ClassInstance accepts a whole chain of indices for one object. 243 is the one panic lacks,
    // in line with its failed Convert to plSubworldRegionDetector below.
    EXPECT_TRUE(subworld.ClassInstance(243));
    EXPECT_TRUE(subworld.ClassInstance(44));
    EXPECT_TRUE(subworld.ClassInstance(36));
    EXPECT_TRUE(subworld.ClassInstance(30));
    EXPECT_TRUE(subworld.ClassInstance(40));
    EXPECT_FALSE(panic.ClassInstance(243));
    // A Convert to a class outside the object's hierarchy returns null here even with true as
    // second argument. picking is a detector modifier but not a collision detector.
    EXPECT_EQ(plCollisionDetector::Convert(&picking, true), nullptr);
    EXPECT_EQ(plDetectorModifier::Convert(&picking, true), &picking);
    EXPECT_EQ(plSubworldRegionDetector::Convert(&panic, true), nullptr);
    EXPECT_FALSE(forwarder.ClassInstance(40));
    EXPECT_FALSE(forwarder.ClassInstance(30));
    EXPECT_EQ(plShadowMaster::Convert(&shadow), &shadow);
    EXPECT_FALSE(shadow.ClassInstance(30));
    EXPECT_TRUE(fade.ClassInstance(30));
    EXPECT_TRUE(fade.ClassInstance(40));

    for (short idx : { 36, 43, 44, 61, 119, 162, 193, 203, 243, 252, 290, 303 }) {
        std::unique_ptr<plCreatable> mod(plFactory::Create(idx));
        // The index is streamed into the checks so that a failure names the class. A null object
        // ends the test here, before the conversions.
        ASSERT_NE(mod, nullptr) << idx;
        EXPECT_NE(plModifier::Convert(mod.get(), true), nullptr) << idx;
        EXPECT_NE(plSynchedObject::Convert(mod.get(), true), nullptr) << idx;
    }
    // For these two indices the factory answers null instead of throwing, the result that readBody
    // tests for before it uses the object.
    EXPECT_EQ(plFactory::Create(0x1F), nullptr);
    EXPECT_EQ(plFactory::Create(0x27), nullptr);
}

TEST(ModifierTest, TargetsAreCountedAndIndexed)
{
    plResManager mgr;
    plKey a = fileKey(mgr, 1, "A"), b = fileKey(mgr, 1, "B");
    plOneShotMod multi;
    // Counts and targets are read through the plModifier pointer, so this covers the interface
    // that both kinds of modifier share.
    plModifier* asMod = &multi;
    EXPECT_EQ(asMod->getTargetsCount(), 0u);
    multi.addTarget(a);
    multi.addTarget(b);
    EXPECT_EQ(asMod->getTargetsCount(), 2u);
    EXPECT_EQ(asMod->getTarget(1), b);
    // With two targets the valid indices are 0 and 1. Index 2 gives an empty key, not an
    // exception.
    EXPECT_FALSE(asMod->getTarget(2).exists());

    plDetectorModifier single;
    asMod = &single;
    EXPECT_EQ(asMod->getTargetsCount(), 0u);
    single.setTarget(a);
    EXPECT_EQ(asMod->getTargetsCount(), 1u);
    EXPECT_EQ(asMod->getTarget(0), a);
    EXPECT_FALSE(asMod->getTarget(1).exists());
    // A single-target modifier has no list to clear: setting an empty key takes the count from 1
    // back to 0.
    single.setTarget(plKey());
    EXPECT_EQ(asMod->getTargetsCount(), 0u);
}

TEST(ModifierTest, KeyAndListAccessorsFollowTheRules)
{
    plResManager mgr;
    plKey a = fileKey(mgr, 1, "A"), b = fileKey(mgr, 0x7C, "B");
    plDetectorModifier det;
    det.setRemoteMod(a);
    det.setProxy(b);
    EXPECT_EQ(det.getRemoteMod(), a);
    EXPECT_EQ(det.getProxy(), b);
    det.setProxy(plKey());
    EXPECT_FALSE(det.getProxy().exists());
    det.addReceiver(b);
    det.addReceiver(a);
    // Receivers keep the order of the calls, b before a.
    EXPECT_EQ(det.fReceivers, (std::vector<plKey> { b, a }));
    det.clearReceivers();
    EXPECT_TRUE(det.fReceivers.empty());

    plImageLibMod images;
    images.addImage(a);
    images.clearImages();
    images.addImage(b);
    EXPECT_EQ(images.fImages, std::vector<plKey> { b });
    plInterfaceInfoModifier info;
    info.addIntfKey(a);
    // Adding the same key twice stores it twice; the list does not filter duplicates.
    info.addIntfKey(a);
    EXPECT_EQ(info.fIntfKeys.size(), 2u);
    info.clearIntfKeys();
    EXPECT_TRUE(info.fIntfKeys.empty());
    plMsgForwarder fwd;
    fwd.addForwardKey(b);
    EXPECT_EQ(fwd.fForwardKeys, std::vector<plKey> { b });
    fwd.clearForwardKeys();
    EXPECT_TRUE(fwd.fForwardKeys.empty());
    plSubworldRegionDetector sub;
    sub.setSubworld(a);
    EXPECT_EQ(sub.getSubworld(), a);
    plOneShotMod shot;
    shot.fAnimName = "Bow";
    EXPECT_EQ(shot.getAnimName(), "Bow");
}

TEST(ModifierTest, BehaviourOwnsItsStages)
{
    plMultistageBehMod beh;
    beh.addStage(stageNamed("one"));
    beh.addStage(stageNamed("two"));
    beh.addStage(stageNamed("three"));
    // A null stage is ignored, so four calls leave three stages.
    beh.addStage(nullptr);
    ASSERT_EQ(beh.fStages.size(), 3u);
    beh.delStage(0);
    ASSERT_EQ(beh.fStages.size(), 2u);
    EXPECT_EQ(beh.fStages[0]->getAnimName(), "two");
    // Deleting stage 0 moved the others down, leaving indices 0 and 1. Index 2 is one past the end
    // and throws.
    EXPECT_THROW(beh.delStage(2), hsBadParamException);

    // A PRC parse replaces the stages whole (the old ones are freed) and a
    // failed one keeps them.
    plResManager mgr;
    beh.init("Climb");
    // The first stage in this text is good and the second has the wrong class, so the failure
    // comes after part of the list was parsed. The two old stages must still be there.
    expectParseFails(&beh,
        "<plMultistageBehMod><Stages><plAnimStage/><plATCEaseCurve/></Stages></plMultistageBehMod>",
        mgr, "plATCEaseCurve");
    EXPECT_EQ(beh.fStages.size(), 2u);
    parseInto(&beh,
        "<plMultistageBehMod><Stages><plAnimStage><StageParams AnimName=\"x\"/></plAnimStage>"
        "</Stages></plMultistageBehMod>",
        mgr);
    ASSERT_EQ(beh.fStages.size(), 1u);
    EXPECT_EQ(beh.fStages[0]->getAnimName(), "x");
    // The parsed text has no Self element, so the key made by init has to survive the parse.
    EXPECT_EQ(beh.getKey()->getName(), "Climb");
}

TEST(ModifierTest, BadBodiesFailWithoutAllocating)
{
    plResManager mgr;
    // A synched part, the single-modifier part (flags, no target), then the
    // behaviour's flags and receivers.
    auto behaviourHead = [] {
        Bytes b;
        // These two lines give 13 and 7 bytes, so whatever a test appends at byte 20 is read as
        // the stage count.
        b.u32(0).u16(0).u16(0).u32(0).u8(0);
        b.u8(0).u8(0).u8(0).u32(0);
        return b;
    };
    Bytes hugeStages = behaviourHead();
    // The count claims 2147483647 stages with no bytes behind it.
    hugeStages.u32(0x7FFFFFFF);
    expectReadFails(193, hugeStages.data, mgr, "stage");
    for (uint16_t bad :
        { uint16_t(0x0319), uint16_t(0x00C1), uint16_t(0x0400), uint16_t(0x7FFF) }) {
        Bytes b = behaviourHead();
        // One stage with a bad class index. The 64 zero bytes after it make sure the read fails on
        // the index and not on running out of data.
        b.u32(1).u16(bad).zeros(64);
        expectReadFails(193, b.data, mgr, "class index");
    }
    Bytes nullStage = behaviourHead();
    // 0x8000 stands for no object in place of a class index, and has its own message.
    nullStage.u32(1).u16(0x8000);
    expectReadFails(193, nullStage.data, mgr, "Empty stage");

    Bytes hugeReceivers;
    // The same 13 bytes as at the start of behaviourHead, followed by a receiver count of
    // 4294967295.
    hugeReceivers.u32(0).u16(0).u16(0).u32(0).u8(0).u32(0xFFFFFFFF);
    expectReadFails(36, hugeReceivers.data, mgr, "Receivers");
    Bytes hugeFlags;
    // The large number takes the place of the zero length of the modifier flags in the other
    // bodies.
    hugeFlags.u32(0).u16(0).u16(0).u32(0x20000000);
    expectReadFails(290, hugeFlags.data, mgr, "bit vector");
}

TEST(ModifierTest, BadPrcIsRefusedWhole)
{
    plResManager mgr;
    plSubworldRegionDetector det;
    det.init("Deck");
    // Both fields are set before the bad parses, so the checks after the loop can tell whether a
    // refused text changed them.
    det.fType = plCollisionDetector::kTypeExit;
    det.fOnExit = true;
    const struct {
        const char* text;
        const char* needle;
    } cases[] = {
        { "<plSubworldRegionDetector><CollisionParams Type=\"256\"/></plSubworldRegionDetector>",
            "Type" },
        { "<plSubworldRegionDetector><SubworldParams OnExit=\"maybe\"/></plSubworldRegionDetector>",
            "OnExit" },
        { "<plSubworldRegionDetector><SubworldParams><Subworld/></SubworldParams>"
          "</plSubworldRegionDetector>",
            "Subworld" },
        { "<plSubworldRegionDetector><DetectorParams><Receivers><Value V=\"1\"/></Receivers>"
          "</DetectorParams></plSubworldRegionDetector>",
            "Value" },
        { "<plSubworldRegionDetector><ModifierParams><Flags Bits=\"5000\"/></ModifierParams>"
          "</plSubworldRegionDetector>",
            "Bits" },
        { "<plPanicLinkRegion/>", "expected" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectParseFails(&det, c.text, mgr, c.needle);
    }
    EXPECT_TRUE(det.fOnExit);
    EXPECT_EQ(det.fType, plCollisionDetector::kTypeExit);
}
