/*
 * Checks the animation classes through their binary bodies, their PRC text and their setters. A
 * table of named factories supplies one object per case to the round-trip and truncation tests, so
 * a new entry is covered by both. The remaining tests build their own input for class conversion,
 * ownership, slot types and malformed data. Keys and reads go through one shared manager.
 */
#include "ObjectRoundTrip.h"

#include "Objects/Animation/plATCEaseCurve.h"
#include "Objects/Animation/plAnimStage.h"
#include "Objects/Animation/plAnimTimeConvert.h"
#include "Objects/Animation/plCompoundController.h"
#include "Objects/Animation/plCompoundPosController.h"
#include "Objects/Animation/plCompoundRotController.h"
#include "Objects/Animation/plConstAccelEaseCurve.h"
#include "Objects/Animation/plEaseController.h"
#include "Objects/Animation/plEventCallbackMsg.h"
#include "Objects/Animation/plMOULMyst5Controller.h"
#include "Objects/Animation/plMatrix33Controller.h"
#include "Objects/Animation/plMatrix44Controller.h"
#include "Objects/Animation/plPoint3Controller.h"
#include "Objects/Animation/plQuatController.h"
#include "Objects/Animation/plScalarController.h"
#include "Objects/Animation/plScaleValueController.h"
#include "Objects/Animation/plSimplePosController.h"
#include "Objects/Animation/plSimpleRotController.h"
#include "Objects/Animation/plSimpleScaleController.h"
#include "Objects/Animation/plSplineEaseCurve.h"
#include "Objects/Animation/plTMController.h"

#include <functional>

using namespace kvtest;

namespace {

// Keys are filed in one manager, so that reading a reference back gives
// the same key.
plResManager& testMgr()
{
    // Built on the first call and kept until the program ends, so keys made in one test stay valid
    // in the next.
    static plResManager mgr;
    return mgr;
}

// The location is fixed, so type and name alone tell two keys apart.
plKey keyOf(short type, const char* name)
{
    return testMgr().resolveUoid(plUoid(plLocation(5, 1), type, name));
}

// The caller owns the result. Values such as 1/3 and seed * n - 0.1 have no exact binary or short
// decimal form, so text written with too few digits would not read back equal. A seed of 0.5 gives
// coefficients near 0.4, 0.9, 1.4 and 1.9.
plATCEaseCurve* splineCurve(float seed)
{
    auto* curve = new plSplineEaseCurve;
    curve->fStartSpeed = seed;
    curve->fSpeed = 2.5f;
    curve->fMinLength = 0.125f;
    curve->fMaxLength = 4.0f;
    curve->fLength = 1.0f / 3.0f;
    // More digits than a float can hold, so narrowing to float on the way would show.
    curve->fBeginWorldTime = 12345.6789012345;
    for (int i = 0; i < 4; ++i)
        curve->fCoef[i] = seed * float(i + 1) - 0.1f;
    return curve;
}

plEventCallbackMsg* callback(int16_t event, float time)
{
    auto* msg = new plEventCallbackMsg;
    msg->fEvent = event;
    msg->fEventTime = time;
    msg->fIndex = 3;
    // A negative count and, below, flags with the top bit set catch a signed value treated as
    // unsigned or the reverse.
    msg->fRepeats = -1;
    msg->fUser = 0x7FFF;
    msg->fTimeStamp = 1.0e10;
    msg->fBCastFlags = 0x80000001;
    msg->fSender = keyOf(0x6D, "Anim");
    // The null key sits between two real ones, so dropping it would change both the count and the
    // positions. The last name holds a two-byte UTF-8 character.
    msg->fReceivers = { keyOf(0x7C, "Responder"), plKey(), keyOf(0xA2, "Python \xC3\xBC") };
    return msg;
}

// Fills each part that the default converter leaves empty: stop points, callbacks and all three
// curves. Together with the empty converter in the table it covers both states of the optional
// parts. The converter takes over the callbacks and curves; the caller owns the converter.
plAnimTimeConvert* fullConverter()
{
    auto* atc = new plAnimTimeConvert;
    atc->fFlags = plAnimTimeConvert::kLoop | plAnimTimeConvert::kWrap | 0x80000000u;
    atc->fBegin = -1.5f;
    atc->fEnd = 30.25f;
    atc->fLoopBegin = 2.0f;
    atc->fLoopEnd = 29.0f;
    atc->fSpeed = 0.75f;
    // Very small here and very large in the last stop point, so text in plain fixed notation would
    // lose one of them.
    atc->fCurrentAnimTime = 3.0e-7f;
    atc->fLastEvalWorldTime = -98765.4321;
    atc->setStopPoints({ 1.0f, 2.5f, 1.0e30f });
    atc->addCallback(callback(plEventCallbackMsg::kStart, 0.0f));
    atc->addCallback(callback(plEventCallbackMsg::kTime, 12.5f));
    // Each curve slot gets a different class, so a reader has to go by the stored class and cannot
    // assume one per slot.
    auto* plain = new plATCEaseCurve;
    plain->fLength = 2.0f;
    atc->setEaseInCurve(plain);
    atc->setEaseOutCurve(new plConstAccelEaseCurve);
    atc->setSpeedEaseCurve(splineCurve(0.5f));
    return atc;
}

// Keeps the rule that the value count is the time count times `fWidth`, which the class sets when
// it is constructed. Each value tells its key and component: key 1, component 2 holds 101.75, so
// values that change places are noticed. With 0 keys both lists stay empty.
template <class T> T* keyframes(size_t keys)
{
    auto* ctl = new T;
    for (size_t i = 0; i < keys; ++i) {
        ctl->fTimes.push_back(float(i) * 0.5f);
        for (unsigned c = 0; c < ctl->fWidth; ++c)
            ctl->fValues.push_back(float(i * 100 + c) - 0.25f);
    }
    return ctl;
}

// The Y slot of the position is left empty between two filled ones, so a null sub-controller has
// to keep its place. Each child passes to its parent, and only the outermost controller is the
// caller's to free.
plController* transformController()
{
    auto* pos = new plCompoundPosController;
    pos->setController(plCompoundPosController::kXSlot, keyframes<plScalarController>(3));
    pos->setController(plCompoundPosController::kZSlot, keyframes<plScalarController>(1));
    auto* rot = new plSimpleRotController;
    rot->setController(0, keyframes<plQuatController>(2));
    auto* scale = new plSimpleScaleController;
    scale->setController(0, keyframes<plScaleValueController>(2));
    auto* tm = new plTMController;
    tm->setController(plTMController::kPositionSlot, pos);
    tm->setController(plTMController::kRotationSlot, rot);
    tm->setController(plTMController::kScaleSlot, scale);
    return tm;
}

// `make` builds a new object on each call and the caller must free it; the tests wrap it in a
// unique_ptr.
struct Sample {
    const char* name;
    std::function<plCreatable*()> make;
};

const std::vector<Sample>& samples()
{
    static const std::vector<Sample> list = {
        { "empty converter", [] { return new plAnimTimeConvert; } },
        { "full converter", [] { return fullConverter(); } },
        { "plain curve", [] { return new plATCEaseCurve; } },
        { "const accel curve",
            [] {
                auto* c = new plConstAccelEaseCurve;
                c->fSpeed = 9.0f;
                return c;
            } },
        { "spline curve", [] { return splineCurve(-2.0f); } },
        { "callback", [] { return callback(plEventCallbackMsg::kStop, 4.0f); } },
        { "empty callback", [] { return new plEventCallbackMsg; } },
        { "stage",
            [] {
                auto* stage = new plAnimStage;
                stage->fForwardType = plAnimStage::kPlayAuto;
                stage->fBackType = plAnimStage::kPlayKey;
                stage->fAdvanceType = plAnimStage::kAdvanceOnAnyKey;
                stage->fRegressType = plAnimStage::kAdvanceOnMove;
                // Holds a three-byte UTF-8 character, so the name's byte count differs from its
                // character count.
                stage->fAnimName = "Ladder Climb \xE2\x80\x94 up";
                stage->fNotify = plAnimStage::kNotifyEnter | plAnimStage::kNotifyRegress;
                stage->fLoops = -1;
                stage->fDoAdvanceTo = true;
                stage->fAdvanceTo = 7;
                // Negative on purpose, as is the loop count above, to show that the sign survives.
                stage->fRegressTo = -2;
                return stage;
            } },
        { "scalar keys", [] { return keyframes<plScalarController>(4); } },
        { "point keys", [] { return keyframes<plPoint3Controller>(2); } },
        { "matrix33 keys", [] { return keyframes<plMatrix33Controller>(1); } },
        { "matrix44 keys", [] { return keyframes<plMatrix44Controller>(2); } },
        { "ease keys", [] { return keyframes<plEaseController>(0); } },
        { "myst5 keys",
            [] {
                auto* ctl = new plMOULMyst5Controller;
                // The width is set by hand here, so the ten values have to be 5 components times 2
                // times.
                ctl->fWidth = 5;
                ctl->fTimes = { 0.0f, 1.0f };
                ctl->fValues = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
                return ctl;
            } },
        { "transform", [] { return transformController(); } },
        { "empty transform", [] { return new plTMController; } },
        { "compound rot",
            [] {
                auto* c = new plCompoundRotController;
                c->setController(1, keyframes<plScalarController>(2));
                return c;
            } },
        { "simple pos",
            [] {
                auto* c = new plSimplePosController;
                c->setController(0, keyframes<plPoint3Controller>(3));
                return c;
            } },
        { "compound",
            [] {
                auto* c = new plCompoundController;
                // Nests a transform, itself three levels deep, inside another controller and
                // leaves slot 1 empty.
                c->setController(0, transformController());
                c->setController(2, keyframes<plMatrix44Controller>(1));
                return c;
            } },
    };
    return list;
}

} // namespace

TEST(AnimationTest, EverySampleRoundTripsInBinaryAndPrc)
{
    plResManager& mgr = testMgr();
    // The name goes into the trace, since the check runs inside a shared helper and a failure
    // would not otherwise tell which sample it came from.
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name);
        std::unique_ptr<plCreatable> obj(sample.make());
        expectRoundTrips(obj.get(), mgr);
    }
}

// Uses the same table with freshly made objects, so nothing done by the round-trip test can carry
// over. Samples with nested parts matter most here, because a cut may fall inside a child as well
// as between two fields.
TEST(AnimationTest, EveryTruncatedBodyFails)
{
    plResManager& mgr = testMgr();
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name);
        std::unique_ptr<plCreatable> obj(sample.make());
        expectTruncationsFail(obj.get(), mgr);
    }
}

// Conversion works towards a base class, not down or sideways. A spline converts to
// plATCEaseCurve, but a plain curve does not convert to a spline, nor does its sibling
// plConstAccelEaseCurve. An unrelated class and a null pointer give null.
TEST(AnimationTest, ClassesConvertAlongTheirHierarchy)
{
    plSplineEaseCurve spline;
    plConstAccelEaseCurve accel;
    plATCEaseCurve plain;
    plAnimTimeConvert atc;
    EXPECT_EQ(plSplineEaseCurve::Convert(&spline, true), &spline);
    EXPECT_EQ(plATCEaseCurve::Convert(&spline), &spline);
    EXPECT_EQ(plATCEaseCurve::Convert(&accel), &accel);
    EXPECT_EQ(plSplineEaseCurve::Convert(&plain, true), nullptr);
    EXPECT_EQ(plSplineEaseCurve::Convert(&accel, true), nullptr);
    EXPECT_EQ(plATCEaseCurve::Convert(&atc, true), nullptr);
    EXPECT_EQ(plSplineEaseCurve::Convert(nullptr, true), nullptr);

    std::unique_ptr<plCreatable> tm(plFactory::Create(571));
    ASSERT_NE(tm, nullptr);
    EXPECT_NE(plController::Convert(tm.get(), true), nullptr);
    EXPECT_EQ(plController::Convert(&atc, true), nullptr);

    // Every concrete controller comes from the factory, the bases do not.
    for (short idx :
        { 555, 559, 560, 561, 562, 563, 564, 565, 566, 567, 568, 569, 570, 571, 970 }) {
        std::unique_ptr<plCreatable> ctl(plFactory::Create(idx));
        ASSERT_NE(ctl, nullptr) << idx;
        EXPECT_FALSE(ctl->isStub()) << idx;
        EXPECT_NE(plController::Convert(ctl.get()), nullptr) << idx;
        // Catches a class registered under another's index, which the null and stub checks would
        // let through.
        EXPECT_EQ(ctl->ClassIndex(), idx);
    }
    for (short idx : { 554, 556, 557, 558 })
        EXPECT_EQ(plFactory::Create(idx), nullptr) << idx;
    // Classes outside the controller family: they have to be real, not stubs, and unkeyed, since
    // they are stored inside their owners.
    for (short idx : { 596, 793, 794, 795, 876, 0x24B }) {
        std::unique_ptr<plCreatable> obj(plFactory::Create(idx));
        ASSERT_NE(obj, nullptr) << idx;
        EXPECT_FALSE(obj->isStub()) << idx;
        EXPECT_FALSE(obj->isKeyed()) << idx;
    }
    EXPECT_STREQ(spline.ClassName(), "plSplineEaseCurve");
}

TEST(AnimationTest, ConverterOwnsItsCurvesAndCallbacks)
{
    // Replaced and removed sub-objects are freed (the sanitizer tree
    // reports a leak or a double free otherwise).
    plAnimTimeConvert atc;
    atc.setEaseInCurve(splineCurve(1.0f));
    atc.setEaseInCurve(new plATCEaseCurve);
    // A plain curve does not convert to a spline, so null proves that the second curve took the
    // place of the first.
    EXPECT_EQ(plSplineEaseCurve::Convert(atc.fEaseInCurve, true), nullptr);
    // A setter that freed the old curve before storing the new one would be left holding a
    // dangling pointer here.
    atc.setEaseInCurve(atc.fEaseInCurve); // the same curve again is kept
    ASSERT_NE(atc.fEaseInCurve, nullptr);
    atc.setEaseOutCurve(new plConstAccelEaseCurve);
    atc.setEaseOutCurve(nullptr);
    EXPECT_EQ(atc.fEaseOutCurve, nullptr);
    atc.setSpeedEaseCurve(splineCurve(2.0f));

    atc.addCallback(callback(1, 1.0f));
    atc.addCallback(callback(2, 2.0f));
    atc.addCallback(callback(3, 3.0f));
    // Null is ignored, so the count below stays at three.
    atc.addCallback(nullptr);
    ASSERT_EQ(atc.fCallbacks.size(), 3u);
    // Removes the middle one; the events left, 1 and 3, show that the order is kept.
    atc.delCallback(1);
    ASSERT_EQ(atc.fCallbacks.size(), 2u);
    EXPECT_EQ(atc.fCallbacks[0]->fEvent, 1);
    EXPECT_EQ(atc.fCallbacks[1]->fEvent, 3);
    // With two callbacks left, index 2 is the first one out of range.
    EXPECT_THROW(atc.delCallback(2), hsBadParamException);

    atc.setStopPoints({ 4.0f, 5.0f });
    EXPECT_EQ(atc.fStopPoints, (std::vector<float> { 4.0f, 5.0f }));

    // A failed parse leaves everything in place; a good one replaces it.
    plResManager& mgr = testMgr();
    // The valid TimeParams comes before the unknown element, so applying elements as they are met
    // would already have changed the speed and dropped the callbacks.
    expectParseFails(&atc,
        "<plAnimTimeConvert><TimeParams Speed=\"2\"/><Bogus/></plAnimTimeConvert>", mgr, "Bogus");
    EXPECT_EQ(atc.fCallbacks.size(), 2u);
    // Parsing replaces the whole state and does not merge: callbacks and curves that the text does
    // not mention are gone afterwards.
    parseInto(&atc, "<plAnimTimeConvert><TimeParams Speed=\"2\"/></plAnimTimeConvert>", mgr);
    EXPECT_EQ(atc.fSpeed, 2.0f);
    EXPECT_TRUE(atc.fCallbacks.empty());
    EXPECT_EQ(atc.fEaseInCurve, nullptr);
}

TEST(AnimationTest, ControllerSlotsTakeOnlyTheirClasses)
{
    plTMController tm;
    auto* scalar = new plScalarController;
    EXPECT_THROW(tm.setController(plTMController::kPositionSlot, scalar), hsBadParamException);
    // The slots are numbered 0 to 2, so 3 is just past the end.
    EXPECT_THROW(tm.setController(3, scalar), hsBadParamException);
    delete scalar; // refused, so still the caller's
    tm.setController(plTMController::kPositionSlot, new plSimplePosController);
    tm.setController(plTMController::kPositionSlot, new plCompoundPosController);
    EXPECT_NE(plCompoundPosController::Convert(tm.getController(0)), nullptr);
    // Null empties a slot but does not remove it; the count remains three.
    tm.setController(plTMController::kPositionSlot, nullptr);
    EXPECT_EQ(tm.getController(0), nullptr);
    EXPECT_EQ(tm.getNumControllers(), 3u);
    EXPECT_STREQ(tm.SlotName(1), "Rotation");
}

TEST(AnimationTest, BadBodiesFailWithoutAllocating)
{
    plResManager& mgr = testMgr();
    // A huge stop-point count with nothing behind it.
    Bytes atc;
    // The 36 zero bytes stand for the flags, six floats and one double that come before the
    // stop-point count. At four bytes each, the count claims more than 32 bits can express, so a
    // size check in 32-bit arithmetic could wrap.
    atc.zeros(4 + 4 * 6 + 8).u32(0xFFFFFFF0u);
    expectReadFails(596, atc.data, mgr, "StopPoints");

    // A huge callback count.
    Bytes callbacks;
    // 0x40000000 times four is exactly 2^32, which becomes 0 in 32 bits.
    callbacks.zeros(4 + 4 * 6 + 8).u32(0).u32(0x40000000u);
    expectReadFails(596, callbacks.data, mgr, "callback");

    // Callbacks and curves of the wrong class, unknown or keyed classes.
    for (uint16_t bad : { uint16_t(0x0319), uint16_t(0x0001), uint16_t(0x7FFF), uint16_t(0x04FF),
             uint16_t(0x022A) }) {
        Bytes b;
        // The 64 zero bytes keep the data from running out first, so the class index has to be
        // what is refused. 0x022A is 554, for which the factory returns null; 0x0319 is 793, which
        // it does create.
        b.zeros(4 + 4 * 6 + 8).u32(0).u32(1).u16(bad).zeros(64);
        expectReadFails(596, b.data, mgr, "class index");
    }
    Bytes nullCallback;
    // 0x8000 is the index of a null object. It may fill a controller slot, as in the transform
    // below, but not an entry of the callback list.
    nullCallback.zeros(4 + 4 * 6 + 8).u32(0).u32(1).u16(0x8000).zeros(6);
    expectReadFails(596, nullCallback.data, mgr, "Empty callback");
    Bytes badCurve;
    // Both counts are zero, so the first curve follows at once. 0x024B is a class the factory
    // makes, but not a curve.
    badCurve.zeros(4 + 4 * 6 + 8).u32(0).u32(0).u16(0x024B).zeros(64);
    expectReadFails(596, badCurve.data, mgr, "class index");

    // Keyframes whose values do not fit the key count or the class.
    Bytes keys;
    // Two times of width 1 call for two values, but three are given and all their bytes are
    // present.
    keys.u8(1).u32(2).zeros(8).u32(3).zeros(12);
    expectReadFails(559, keys.data, mgr, "values");
    Bytes width;
    // Both counts are zero, so the width of 3 is the only thing that can be refused.
    width.u8(3).u32(0).u32(0);
    expectReadFails(559, width.data, mgr, "components");
    Bytes hugeKeys;
    hugeKeys.u8(1).u32(0x3FFFFFFF);
    expectReadFails(559, hugeKeys.data, mgr, "Times");

    // A transform whose position slot holds a rotation controller.
    Bytes tm;
    // 0x0237 is class 567, a controller the factory can create, so the refusal has to come from
    // the slot's own type check.
    tm.u16(0x0237).u16(0x8000).u16(0x8000).u16(0x8000).u16(0x8000);
    expectReadFails(571, tm.data, mgr, "Position");
}

TEST(AnimationTest, DeeplyNestedControllersFailInsteadOfExhaustingTheStack)
{
    plResManager& mgr = testMgr();
    // 100000 compound controllers, each the X slot of the one before.
    Bytes deep;
    // Two bytes per level are enough: each index opens a controller whose first slot is the next
    // one. A reader that recursed without a limit would go 100000 calls deep on 200 kB of input.
    for (int i = 0; i < 100000; ++i)
        deep.u16(0x03CA);
    expectReadFails(970, deep.data, mgr, "nested deeper");

    // Nesting within the limit still reads.
    std::unique_ptr<plController> nested(new plCompoundController);
    plController* inner = nested.get();
    // Forty more inside the first make 41 levels. `inner` only points at the deepest one; `nested`
    // owns the chain.
    for (int i = 0; i < 40; ++i) {
        auto* next = new plCompoundController;
        inner->setController(0, next);
        inner = next;
    }
    expectRoundTrips(nested.get(), mgr);
}

TEST(AnimationTest, BadPrcIsRefusedWhole)
{
    plResManager& mgr = testMgr();
    // Starts from the full converter so that a partly applied parse has something to damage. The
    // one object goes through all the cases, and its text is compared once at the end.
    std::unique_ptr<plAnimTimeConvert> atc(fullConverter());
    std::string good = prcOf(atc.get());
    const struct {
        const char* text;
        const char* needle;
    } cases[] = {
        { "<plAnimTimeConvert><TimeParams Flags=\"-1\"/></plAnimTimeConvert>", "Flags" },
        { "<plAnimTimeConvert><TimeParams Speedy=\"1\"/></plAnimTimeConvert>", "Speedy" },
        { "<plAnimTimeConvert><TimeParams><StopPoints><Value V=\"x\"/></StopPoints></TimeParams>"
          "</plAnimTimeConvert>",
            "V" },
        { "<plAnimTimeConvert><EaseInCurve><plAnimStage/></EaseInCurve></plAnimTimeConvert>",
            "plAnimStage" },
        { "<plAnimTimeConvert><EaseInCurve/></plAnimTimeConvert>", "EaseInCurve" },
        { "<plAnimTimeConvert><Callbacks><Null/></Callbacks></plAnimTimeConvert>", "Null" },
        { "<plAnimTimeConvert><Callbacks><plSceneObject/></Callbacks></plAnimTimeConvert>",
            "plSceneObject" },
        { "<plAnimStage/>", "expected" },
    };
    // The needle is the name or word the message has to contain, so a case cannot pass by failing
    // for another reason.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectParseFails(atc.get(), c.text, mgr, c.needle);
    }
    EXPECT_EQ(prcOf(atc.get()), good);

    plScalarController scalar;
    // One time of width 1 needs one value and the text gives none: the rule of the binary reader,
    // checked on the text side.
    expectParseFails(&scalar,
        "<plScalarController><Keys Width=\"1\"><Times><Value V=\"1\"/></Times></Keys>"
        "</plScalarController>",
        mgr, "values");
    plTMController tm;
    expectParseFails(
        &tm, "<plTMController><Scale><plQuatController/></Scale></plTMController>", mgr, "Scale");
}
