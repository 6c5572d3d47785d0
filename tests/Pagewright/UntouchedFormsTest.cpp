/*
 * Puts objects with awkward values on a page, opens their forms, closes them unedited and checks
 * that the page is still written byte for byte the same. A table of builders makes the objects
 * through OddPage, in the manager of the window under test; Window then walks the page, opens
 * forms and their sub-editors and closes them again. One test takes a single table row and
 * compares the page stored before, during and after. The other builds all rows on one page and
 * checks that no class with a form of its own was missed. Building must be finished before the
 * first store, since that file is the reference.
 */
#include "ClassNames.h"
#include "Objects/Animation/plAnimStage.h"
#include "Objects/Animation/plSplineEaseCurve.h"
#include "Objects/Audio/plAudible.h"
#include "Objects/Audio/plEAXSourceSettings.h"
#include "Objects/Audio/plSoundBuffer.h"
#include "Objects/Audio/plWin32Sound.h"
#include "Objects/Audio/plWinAudible.h"
#include "Objects/Bitmap/plCubicEnvironmap.h"
#include "Objects/Bitmap/plDynamicTextMap.h"
#include "Objects/GUI/pfGUIButtonMod.h"
#include "Objects/GUI/pfGUICheckBoxCtrl.h"
#include "Objects/GUI/pfGUIClickMapCtrl.h"
#include "Objects/GUI/pfGUICloseDlgProc.h"
#include "Objects/GUI/pfGUIConsoleCmdProc.h"
#include "Objects/GUI/pfGUIDialogMod.h"
#include "Objects/GUI/pfGUIDraggableMod.h"
#include "Objects/GUI/pfGUIDynDisplayCtrl.h"
#include "Objects/GUI/pfGUIKnobCtrl.h"
#include "Objects/GUI/pfGUIListBoxMod.h"
#include "Objects/GUI/pfGUIMenuItem.h"
#include "Objects/GUI/pfGUIMultiLineEditCtrl.h"
#include "Objects/GUI/pfGUIPopUpMenu.h"
#include "Objects/GUI/pfGUIProgressCtrl.h"
#include "Objects/GUI/pfGUIRadioGroupCtrl.h"
#include "Objects/GUI/pfGUISkin.h"
#include "Objects/GUI/pfGUITextBoxMod.h"
#include "Objects/GUI/pfGUIUpDownPairMod.h"
#include "Objects/Modifier/plCollisionDetector.h"
#include "Objects/Modifier/plFadeOpacityMod.h"
#include "Objects/Modifier/plImageLibMod.h"
#include "Objects/Modifier/plInterfaceInfoModifier.h"
#include "Objects/Modifier/plMsgForwarder.h"
#include "Objects/Modifier/plMultistageBehMod.h"
#include "Objects/Modifier/plOneShotMod.h"
#include "Objects/Modifier/plPanicLinkRegion.h"
#include "Objects/Modifier/plShadowMaster.h"
#include "Objects/Modifier/plSpawnModifier.h"
#include "Objects/Modifier/plSubworldRegionDetector.h"
#include "Objects/Python/plPythonFileMod.h"
#include "Objects/Scene/plAudioInterface.h"
#include "Objects/Scene/plCoordinateInterface.h"
#include "Objects/Scene/plDrawInterface.h"
#include "Objects/Scene/plSceneNode.h"
#include "Objects/Scene/plSceneObject.h"
#include "Objects/Scene/plSimulationInterface.h"
#include "Objects/Surface/hsGMaterial.h"
#include "Objects/Surface/plLayer.h"
#include "Objects/Surface/plLayerAnimation.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QEaxSourceSettings.h"
#include "QLinkLabel.h"
#include "QPopupMenuItemList.h"
#include "QPrcEditor.h"
#include "QPythonParamList.h"
#include "ResManager/plFactory.h"
#include "ResManager/plPageInfo.h"
#include "Stream/hsRAMStream.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QtTest>

#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <type_traits>

namespace {

// Copies the bits unchanged, the defined way to get a float with a chosen pattern. A numeric
// conversion of 0x7F800001 would give a large number instead of a NaN.
float floatOf(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double doubleOf(uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Values a form shows only approximately or not at all: NaNs whose bits a
// conversion would change, a number below the six digits shown, text that a
// text widget normalises, bytes that are no UTF-8.
const float kSignallingNaN = floatOf(0x7F800001);
// The sign bit is set, the exponent is all ones and bit 22 is clear, so this is a signalling NaN
// as well as a negative one.
const float kNegativeNaN = floatOf(0xFFA5A5A5);
// Bit 22 is set, which makes it quiet; the 0x12345 below it is lost if code replaces the value
// with a standard NaN.
const float kQuietNaNPayload = floatOf(0x7FC12345);
// A denormal, 3 x 2^-149 or about 4.2e-45, which becomes 0 in any display with a fixed number of
// decimals.
const float kTiny = floatOf(0x00000003);
const double kSignallingNaNDouble = doubleOf(0x7FF0000000000001ull);
// The CRLF pair, the tab, the trailing space and the multi-byte characters each have to come back
// as they are, though a text widget may turn some of them into others.
const char* const kOddText = "Line one\r\nLine\xC2\xA0two\xE2\x80\xA8three\xE2\x80\xA9\tend ";
// 0xE9 opens a multi-byte sequence but a space follows, and 0xFF and 0xFE do not occur in UTF-8.
// Decoding and encoding again would therefore give other bytes.
const char* const kNotUtf8 = "caf\xE9 \xFF\xFE";

hsColorRGBA oddColor()
{
    // -0.0f compares equal to 0.0f but has its sign bit set, so a form that writes back a plain
    // zero changes the bytes without changing the value.
    return hsColorRGBA(kSignallingNaN, -0.0f, kTiny, 0.12345f);
}

hsMatrix44 oddMatrix()
{
    hsMatrix44 m;
    // 1.23456789f has more digits than the six a form shows; read back from the display it would
    // be 1.23457.
    const float values[] = { kSignallingNaN, kNegativeNaN, kQuietNaNPayload, kTiny, 1.23456789f,
        -0.0f, 3.0e38f, 1e-7f };
    // Eight values fill sixteen cells, so cell 9 holds the same value as cell 1.
    for (int i = 0; i < 16; ++i)
        m.data[i] = values[i % 8];
    return m;
}

void setBits(hsBitVector& bits, std::initializer_list<int> which)
{
    for (int bit : which)
        bits.set(size_t(bit), true);
}

/// Every bit of a GUI control's flag vector that no form shows, and some
/// that one does.
void oddControlFlags(hsBitVector& bits)
{
    // 33, 45, 63 and 70 lie beyond the first 32 bits and would be lost if a form rebuilt the
    // vector from one 32-bit number.
    setBits(bits, { 1, 5, 8, 13, 20, 31, 33, 45, 63, 70 });
}

/// Builds the objects of one case on a page of the window's manager.
struct OddPage {
    // Null until the constructor of Window fills it in, so nothing may be added before that.
    plResManager* mgr;
    plLocation loc;

    template <class T> T* add(const char* name)
    {
        T* obj = new T;
        obj->init(name);
        mgr->AddObject(loc, obj);
        return obj;
    }
    // Makes a real object of the class instead of a bare key, so the thing referred to is on the
    // page as well. Each call adds another object.
    plKey key(short type, const char* name) { return addObject(mgr, loc, type, name)->getKey(); }

    /// A new object with odd values in its synched-object part, when it
    /// has one.
    template <class T> T* synched(const char* name)
    {
        T* obj = add<T>(name);
        // The branch is compiled only for classes derived from plSynchedObject; for other classes
        // these members need not exist.
        if constexpr (std::is_base_of_v<plSynchedObject, T>) {
            // Gives 0xFFFFFF5A: the upper 24 bits are all set, and the low byte mixes set and
            // clear bits so that both setting and clearing would be noticed.
            obj->fFlags = 0xFFFFFF00u | 0x5A;
            obj->setExclude(kOddText);
            obj->setVolatile(kNotUtf8);
        }
        return obj;
    }
};

void oddScheme(pfGUIColorScheme& scheme)
{
    scheme.fForeColor = oddColor();
    scheme.fBackColor = hsColorRGBA(kNegativeNaN, 2.5f, -1.0f, kQuietNaNPayload);
    scheme.fSelForeColor = hsColorRGBA(0.1f, 0.2f, 0.3f, 0.45678f);
    // True as a condition but not equal to 1, so passing it through a checkbox or a bool would
    // alter it.
    scheme.fTransparent = 5;
    scheme.fFontFace = kOddText;
    scheme.fFontSize = 255;
    scheme.fFontFlags = 0xF9;
}

// Gives a control of class T odd values in the parts it shares with other controls; the callers
// then add what is particular to the class. T has to derive from the control base whose members
// are used here.
template <class T> T* oddControl(OddPage& page, const char* name)
{
    T* ctrl = page.synched<T>(name);
    oddControlFlags(ctrl->getFlags());
    ctrl->fTagID = -7;
    ctrl->fVisible = false;
    // The handler and the colour scheme are made anew for each control, so no two controls share
    // one.
    auto* cmd = new pfGUIConsoleCmdProc;
    cmd->setCommand(kOddText);
    ctrl->setHandler(cmd);
    auto* scheme = new pfGUIColorScheme;
    oddScheme(*scheme);
    ctrl->setColorScheme(scheme);
    ctrl->setSoundIndices({ INT_MIN, -1, INT_MAX });
    return ctrl;
}

void oddLayer(plLayer* layer)
{
    layer->fBlendFlags = 0xFFFFFFFFu;
    // Gives 0xFFFFFFFD: bit 0 is set and bit 1 clear beneath a block of set high bits.
    layer->fClampFlags = 0xFFFFFFFCu | 0x1;
    // The parts combine to 0xFFFC0218, a mix of single low bits and a block of high ones.
    layer->fShadeFlags = 0x8 | 0x10 | 0xFFFC0000u | 0x200;
    layer->fZFlags = 0x2 | 0xFFFFFFC0u | 0x1;
    layer->fMiscFlags = 0xFF800000u | 0x4;
    layer->fTransform = oddMatrix();
    layer->fBumpEnvTransform = oddMatrix();
    layer->fPreshade = oddColor();
    // Components above 1 and below 0 fall outside what a colour picker can hold, so clamping them
    // would show up as a difference.
    layer->fRuntime = hsColorRGBA(kNegativeNaN, 1.5f, -2.0f, 1.5f);
    layer->fAmbient = hsColorRGBA(0.0f, 0.0f, 0.0f, kSignallingNaN);
    layer->fSpecular = hsColorRGBA(1.0f, 1.0f, 1.0f, -0.5f);
    layer->fUVWSrc = -1;
    layer->fOpacity = kSignallingNaN;
    layer->fLODBias = kNegativeNaN;
    layer->fSpecularPower = kTiny;
}

// Needs the page as well, because the callback message names a receiver that has to exist as an
// object.
void oddTimeConvert(OddPage& page, plAnimTimeConvert& atc)
{
    atc.fFlags = 0xFFFFFF00u | 0xA5;
    atc.fBegin = kSignallingNaN;
    atc.fEnd = kNegativeNaN;
    atc.fLoopBegin = kQuietNaNPayload;
    atc.fLoopEnd = kTiny;
    atc.fSpeed = 1.23456789f;
    atc.fCurrentAnimTime = -0.0f;
    atc.fLastEvalWorldTime = kSignallingNaNDouble;
    atc.fStopPoints = { kSignallingNaN, 1.23456789f, kNegativeNaN };
    auto* msg = new plEventCallbackMsg;
    msg->fEvent = 77;
    msg->fEventTime = kSignallingNaN;
    msg->fReceivers.push_back(page.key(1, "Callback Target"));
    atc.addCallback(msg);
    // Class numbers of three kinds of ease curve. The factory makes them by number, and the shared
    // fields are set through their common base.
    const short curves[3] = { 0x0319, 0x031A, 0x031B };
    plATCEaseCurve* made[3];
    for (int i = 0; i < 3; ++i) {
        made[i] = plATCEaseCurve::Convert(plFactory::Create(curves[i]));
        made[i]->fStartSpeed = kSignallingNaN;
        made[i]->fSpeed = kNegativeNaN;
        made[i]->fMinLength = kQuietNaNPayload;
        made[i]->fMaxLength = 1.23456789f;
        made[i]->fLength = kTiny;
        made[i]->fBeginWorldTime = kSignallingNaNDouble;
    }
    // Only the third curve has coefficients. The index must stay in step with the order of the
    // class numbers above.
    for (float& coef : plSplineEaseCurve::Convert(made[2])->fCoef)
        coef = kNegativeNaN;
    atc.setEaseInCurve(made[0]);
    atc.setEaseOutCurve(made[1]);
    atc.setSpeedEaseCurve(made[2]);
}

void oddFade(plFadeParams& fade)
{
    fade.fLengthInSecs = kSignallingNaN;
    fade.fVolStart = kNegativeNaN;
    fade.fVolEnd = 1.23456789f;
    fade.fType = 200;
    fade.fCurrTime = kTiny;
    fade.fStopWhenDone = true;
}

void oddStage(plAnimStage* stage, int32_t type)
{
    stage->fForwardType = type;
    // The opposite sign keeps the two types apart: type 3 gives 3 and -3, type 99 gives 99 and
    // -99.
    stage->fBackType = -type;
    stage->fAdvanceType = INT_MAX;
    stage->fRegressType = INT_MIN;
    stage->fAnimName = kOddText;
    stage->fNotify = 0xF5;
    stage->fLoops = INT_MIN;
    stage->fAdvanceTo = -3;
    stage->fRegressTo = INT_MAX;
}

using Builder = void (*)(OddPage&);

struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    // Whatever a builder needs has to come in through its OddPage.
    Builder build;
};

// One case per form: each builds objects whose values no form may change
// while it is opened and closed unedited.
const Case kCases[] = {
    { "scene node",
        [](OddPage& p) {
            auto* node = p.add<plSceneNode>("Node");
            // The empty key stands between two real ones, so a form that drops or moves empty
            // entries changes the list.
            node->fSceneObjects = { p.key(1, "SO"), plKey(), p.key(1, "SO 2") };
            node->fPoolObjects = { p.key(7, "Pool") };
        } },
    { "scene object",
        [](OddPage& p) {
            auto* so = p.synched<plSceneObject>("Object");
            so->setDrawInterface(p.key(22, "Draw"));
            so->addInterface(p.key(27, "Intf"));
            so->addModifier(p.key(0x7C, "Mod"));
            so->setSceneNode(p.key(0, "Node"));
        } },
    { "mipmap and cube map",
        [](OddPage& p) {
            auto* mip = p.add<plMipmap>("Mip");
            // At 4 x 4 pixels with one level, the picture is a single DXT1 block.
            mip->Create(4, 4, 1, plBitmap::kDirectXCompression, 0, plBitmap::kDXT1);
            mip->fFlags = 0xFFFF;
            auto* cube = p.add<plCubicEnvironmap>("Cube");
            cube->fFlags = 0xA5C3;
            for (int face = 0; face < plCubicEnvironmap::kNumFaces; ++face) {
                cube->getFace(face)->Create(
                    4, 4, 1, plBitmap::kDirectXCompression, 0, plBitmap::kDXT1);
                // Each face gets its own value, 0xFFFF for face 0, 0xFFFE for face 1 and so on, so
                // mixing up faces would be noticed. They are set after Create, which thus cannot
                // replace them.
                cube->getFace(face)->fFlags = uint16_t(0xFFFF - face);
            }
        } },
    { "layer and depth layer",
        [](OddPage& p) {
            oddLayer(p.synched<plLayer>("Layer"));
            oddLayer(p.synched<plLayerDepth>("Depth"));
        } },
    { "material",
        [](OddPage& p) {
            auto* mat = p.synched<hsGMaterial>("Material");
            // Gives 0xFFFFC021: bits 0 and 5 together with everything from bit 14 up.
            mat->fCompFlags = 0xFFFFC000u | 0x21;
            mat->addLayer(p.key(6, "L1"));
            mat->addLayer(plKey());
            mat->addPiggyBack(p.key(6, "L2"));
        } },
    { "object interfaces",
        [](OddPage& p) {
            auto* audio = p.synched<plAudioInterface>("Audio");
            setBits(audio->fProps, { 0, 3, 9, 31, 40 });
            audio->setOwner(p.key(1, "Owner"));
            audio->setAudible(p.key(20, "Audible"));
            auto* coord = p.synched<plCoordinateInterface>("Coord");
            setBits(coord->fProps, { 1, 2, 7, 12, 33 });
            // All four matrices get the same odd values and so are not inverses of each other. A
            // form that worked out one from another would change it.
            coord->fLocalToParent = oddMatrix();
            coord->fParentToLocal = oddMatrix();
            coord->fLocalToWorld = oddMatrix();
            coord->fWorldToLocal = oddMatrix();
            coord->addChild(p.key(1, "Child"));
            auto* draw = p.synched<plDrawInterface>("Draw");
            setBits(draw->fProps, { 0, 5, 30, 64 });
            // The numbers beside the drawables are a negative one and the largest int, so a spin
            // box with a narrower range would clamp them.
            draw->addDrawable(p.key(0x4C, "Spans"), -7);
            draw->addDrawable(p.key(0x4C, "Spans 2"), INT_MAX);
            draw->addRegion(p.key(0x7C, "Region"));
            auto* sim = p.synched<plSimulationInterface>("Sim");
            setBits(sim->fProps, { 2, 4, 17, 44 });
            sim->setPhysical(p.key(0x3F, "Physical"));
        } },
    { "audibles",
        [](OddPage& p) {
            p.synched<plAudible>("Audible");
            // Made by class number through addObject, so this one keeps the values it was created
            // with; the same goes for the two-way audible below apart from its sound.
            addObject(p.mgr, p.loc, 19, "Null Audible");
            auto* win = p.synched<plWinAudible>("Win Audible");
            win->addSound(p.key(0x96, "Sound"));
            win->addSound(plKey());
            win->setSceneNode(p.key(0, "Node"));
            auto* twoWay = plWinAudible::Convert(addObject(p.mgr, p.loc, 83, "Two Way"));
            twoWay->addSound(p.key(0x96, "Sound 2"));
        } },
    { "detectors",
        [](OddPage& p) {
            auto* det = p.synched<plDetectorModifier>("Detector");
            setBits(det->fModFlags, { 0, 9, 33 });
            det->addReceiver(p.key(0x7C, "Responder"));
            addObject(p.mgr, p.loc, 43, "Picker");
            auto* coll = p.synched<plCollisionDetector>("Collision");
            // Gives 0xC5: the two top bits are set next to bits 0 and 2, and have to survive
            // whichever of them the form shows.
            coll->fType = 0xC0 | 0x05;
            auto* sub = p.synched<plSubworldRegionDetector>("Subworld");
            sub->fType = 0xFF;
            sub->fOnExit = true;
            auto* panic = p.synched<plPanicLinkRegion>("Panic");
            panic->fType = 0x80;
            panic->fPlayLinkOutAnim = false;
        } },
    { "synched object",
        [](OddPage& p) {
            auto* obj = plSynchedObject::Convert(addObject(p.mgr, p.loc, 40, "Synched"));
            obj->fFlags = 0xFFFFFFFFu;
            obj->setExclude(kOddText);
            obj->setExclude(kNotUtf8);
            obj->setVolatile(kOddText);
        } },
    { "sound buffer",
        [](OddPage& p) {
            auto* buffer = p.synched<plSoundBuffer>("Buffer");
            // The parts add up to 0xFFFFFFF5, that is 0x15 in the low five bits with all higher
            // bits set.
            buffer->fFlags = 0xFFFFFFE0u | 0x15;
            buffer->fHeader.fFormatTag = 7;
            buffer->fHeader.fNumChannels = 0xFFFF;
            // 4294967280 as an unsigned number, above the 2147483647 a QSpinBox can hold; read as
            // signed it would be -16.
            buffer->fHeader.fNumSamplesPerSec = 0xFFFFFFF0u;
            buffer->fHeader.fAvgBytesPerSec = 0x80000000u;
            buffer->fHeader.fBlockAlign = 0xFFFF;
            buffer->fHeader.fBitsPerSample = 0xFFFF;
            buffer->fFileName = kOddText;
        } },
    { "spawn, one-shot and shadow modifiers",
        [](OddPage& p) {
            p.synched<plSpawnModifier>("Spawn")->addTarget(p.key(1, "Target"));
            // The name set below has 40000 characters, while a QLineEdit takes 32767 by default
            // and cuts off the rest.
            auto* shot = p.synched<plOneShotMod>("Shot");
            // Longer than a line edit holds.
            shot->fAnimName = plString(std::string(40000, 'x').c_str());
            shot->fSeekDuration = kSignallingNaN;
            shot->fReversable = true;
            // Three classes that convert to plShadowMaster, so one loop can fill them through that
            // base.
            const short shadows[3] = { 211, 213, 214 };
            for (short type : shadows) {
                auto* shadow = plShadowMaster::Convert(addObject(p.mgr, p.loc, type, "Shadow"));
                setBits(shadow->fProps, { 0, 1, 6, 31, 40 });
                shadow->fAttenDist = kSignallingNaN;
                shadow->fMinDist = kNegativeNaN;
                shadow->fMaxDist = kQuietNaNPayload;
                shadow->fPower = 1.23456789f;
                shadow->fMinSize = INT_MIN;
                shadow->fMaxSize = INT_MAX;
            }
            auto* fade = p.synched<plFadeOpacityMod>("Fade");
            setBits(fade->fModFlags, { 0, 1, 2, 40 });
            fade->fFadeUp = kSignallingNaN;
            fade->fFadeDown = kTiny;
        } },
    { "layer animations",
        [](OddPage& p) {
            auto* anim = p.synched<plLayerAnimation>("Anim");
            anim->setUnderLay(p.key(6, "Under"));
            // The same odd timing goes into both animations, with separate messages and curves,
            // since each call makes new ones.
            oddTimeConvert(p, anim->fTimeConvert);
            auto* link = p.synched<plLayerLinkAnimation>("Link");
            link->fLeavingAge = false;
            link->setLinkKey(p.key(1, "Link Target"));
            oddTimeConvert(p, link->fTimeConvert);
            const short movies[3] = { 69, 70, 71 };
            for (short type : movies)
                plLayerMovie::Convert(addObject(p.mgr, p.loc, type, "Movie"))->fMovieName
                    = kOddText;
            p.synched<plLayerSDLAnimation>("SDL")->fVarName = kNotUtf8;
        } },
    { "sounds",
        [](OddPage& p) {
            const short sounds[5] = { 72, 73, 132, 141, 150 };
            for (short type : sounds) {
                plSound* sound = plSound::Convert(addObject(p.mgr, p.loc, type, "Sound"));
                sound->fFlags = 0xFFFFFF00u;
                sound->fTime = kSignallingNaNDouble;
                // The maximum lies below the minimum here, so a form that forced the two into
                // order would change them.
                sound->fMaxFalloff = INT_MIN;
                sound->fMinFalloff = INT_MAX;
                sound->fCurrVolume = kSignallingNaN;
                sound->fDesiredVol = kNegativeNaN;
                sound->fFadedVolume = 1.23456789f;
                sound->fType = 9;
                sound->fOuterVol = -1;
                sound->fPriority = 255;
                sound->fSubtitleId = kOddText;
                sound->fProperties = 0xFFFFFE00u | 0x5;
                oddFade(sound->fFadeInParams);
                oddFade(sound->fFadeOutParams);
                // The second argument lets the conversion be tried on a sound that may be of
                // another class; where it gives null there is no channel to set.
                if (plWin32Sound* win = plWin32Sound::Convert(sound, false))
                    win->fChannel = 7;
                plEAXSourceSettings& eax = sound->fEAXSettings;
                // openEditorsOf later opens the window for these settings through the link on the
                // form, so they are tested in their own window too.
                eax.enable(true);
                eax.fRoom = -32768;
                eax.fAirAbsorptionFactor = kSignallingNaN;
                eax.fRolloffFactor = 1.23456789f;
                eax.fSoftStarts.fOcclusionLFRatio = kNegativeNaN;
                eax.fSoftEnds.fOcclusionDirectRatio = kTiny;
                eax.fOcclusionSoftValue = kQuietNaNPayload;
            }
        } },
    { "GUI controls",
        [](OddPage& p) {
            // Classes made by number and set up by hand, since oddControl needs a type to build.
            // They also cover the other kind of handler, pfGUICloseDlgProc.
            const short plain[3] = { 163, 172, 185 };
            for (short type : plain) {
                auto* ctrl = pfGUIControlMod::Convert(addObject(p.mgr, p.loc, type, "Control"));
                oddControlFlags(ctrl->getFlags());
                ctrl->fTagID = INT_MIN;
                auto* scheme = new pfGUIColorScheme;
                oddScheme(*scheme);
                // Must follow oddScheme, which sets 5. Together the two values cover a positive
                // and a negative number that are both neither 0 nor 1.
                scheme->fTransparent = -1;
                ctrl->setColorScheme(scheme);
                ctrl->setHandler(new pfGUICloseDlgProc);
            }
            oddControl<pfGUIClickMapCtrl>(p, "Click Map");
            oddControl<pfGUIDraggableMod>(p, "Draggable");
            oddControl<pfGUIMenuItem>(p, "Menu Item")->fAnimName = kOddText;
            auto* button = oddControl<pfGUIButtonMod>(p, "Button");
            button->fNotifyType = 9;
            button->fAnimName = kOddText;
            button->fMouseOverAnimName = kNotUtf8;
            button->addAnimationKey(p.key(0x6D, "Press"));
            auto* check = oddControl<pfGUICheckBoxCtrl>(p, "Check");
            check->fAnimName = kOddText;
            check->fChecked = true;
            auto* knob = oddControl<pfGUIKnobCtrl>(p, "Knob");
            knob->fMin = kSignallingNaN;
            knob->fMax = kNegativeNaN;
            knob->fStep = kTiny;
            knob->fAnimStartPos = hsVector3(kSignallingNaN, 1.23456789f, -0.0f);
            knob->fAnimEndPos = hsVector3(kQuietNaNPayload, kNegativeNaN, kTiny);
            knob->fAnimName = kOddText;
            auto* progress = oddControl<pfGUIProgressCtrl>(p, "Progress");
            progress->fMin = kQuietNaNPayload;
            progress->fAnimName = kNotUtf8;
            auto* pair = oddControl<pfGUIUpDownPairMod>(p, "Pair");
            pair->fStep = kSignallingNaN;
            pair->setUpControl(p.key(161, "Up"));
            oddControl<pfGUIListBoxMod>(p, "List")->setScrollCtrl(p.key(175, "Scroll"));
            oddControl<pfGUIMultiLineEditCtrl>(p, "Multi Line");
            auto* text = oddControl<pfGUITextBoxMod>(p, "Text");
            text->fText = kOddText;
            text->fLocalizationPath = kNotUtf8;
            auto* display = oddControl<pfGUIDynDisplayCtrl>(p, "Display");
            display->addTextMap(p.key(173, "Map"));
            // An empty key as the only layer, so the list has one entry that refers to nothing.
            display->addLayer(plKey());
        } },
    { "GUI radio groups",
        [](OddPage& p) {
            const plKey control = p.key(186, "Choice");
            // Each group below has a single control, at position 0, so none of these values
            // matches a position in its list. A form that picked the nearest valid choice would
            // alter them.
            const int32_t defaults[] = { 4, 9, -7, INT_MAX, INT_MIN };
            for (int32_t value : defaults) {
                auto* radio = oddControl<pfGUIRadioGroupCtrl>(p, "Radio");
                radio->addControl(control);
                radio->fDefaultValue = value;
            }
            oddControl<pfGUIRadioGroupCtrl>(p, "Empty Radio")->fDefaultValue = 3;
        } },
    { "GUI dialog, pop-up menu and skin",
        [](OddPage& p) {
            auto* dialog = p.synched<pfGUIDialogMod>("Dialog");
            setBits(dialog->fModFlags, { 0, 3, 31, 40 });
            const char name[] = "Odd\r\n\xFF\xFE name";
            // sizeof counts the terminator, so 13 bytes are copied and the name ends where it
            // should.
            std::memcpy(dialog->fName, name, sizeof name);
            // Rewriting the name as a string would leave this byte out, so it survives only if the
            // form does not touch an unedited name.
            dialog->fName[100] = 'x'; // bytes after the terminator
            dialog->fTagID = INT_MIN;
            dialog->fVersion = -1;
            oddScheme(dialog->fColorScheme);
            dialog->addControl(p.key(161, "Control"));
            auto* menu = p.synched<pfGUIPopUpMenu>("Menu");
            setBits(menu->fModFlags, { 0, 1, 5, 9, 33 });
            menu->fAlignment = 7;
            menu->fMargin = 0xFFFF;
            // One item comes without a handler or sub-menu and the next with both, so the item
            // dialog is opened on either kind.
            menu->addItem(kOddText, nullptr, plKey(), kSignallingNaN);
            auto* cmd = new pfGUIConsoleCmdProc;
            cmd->setCommand(kNotUtf8);
            menu->addItem(kNotUtf8, cmd, p.key(281, "Sub Menu"), 1.23456789f);
            auto* skin = p.synched<pfGUISkin>("Skin");
            skin->fItemMargin = 0xFFFF;
            skin->fBorderMargin = 0x8000;
            // Each element gets two values that are negative when taken as a signed 16-bit number,
            // 0x8000 and 0xFFFF, beside the small 1.
            for (auto& element : skin->fElements)
                element = { 0xFFFF, 0x8000, 1, 0xFFFE };
        } },
    { "dynamic text map",
        [](OddPage& p) {
            auto* map = p.add<plDynamicTextMap>("Text Map");
            map->fFlags = 0xFFFF;
            // Sizes no picture can have. The form has to show them as mere numbers and leave them
            // alone.
            map->fWidth = -5;
            map->fHeight = INT_MAX;
            map->fHasAlpha = true;
        } },
    { "multistage behaviour",
        [](OddPage& p) {
            auto* mod = p.synched<plMultistageBehMod>("Behaviour");
            setBits(mod->fModFlags, { 0, 4, 40 });
            mod->fFreezePhys = true;
            // Two stages that differ only in their types, one small and one large number, so a
            // type the form may not list is tried as well.
            for (int32_t type : { 3, 99 }) {
                auto* stage = new plAnimStage;
                oddStage(stage, type);
                mod->addStage(stage);
            }
            mod->addReceiver(p.key(0x7C, "Receiver"));
        } },
    { "python file modifier",
        [](OddPage& p) {
            auto* mod = p.synched<plPythonFileMod>("Python");
            mod->fFilename = kOddText;
            plPythonParameter number;
            number.fID = 0xFFFFFFF0u;
            // The value type tells which of the value members counts, so each parameter sets the
            // type and the member that belongs to it.
            number.fValueType = plPythonParameter::kFloat;
            number.fFloatValue = kSignallingNaN;
            mod->addParameter(number);
            plPythonParameter integer;
            integer.fID = 0x80000000u;
            integer.fValueType = plPythonParameter::kInt;
            integer.fIntValue = INT_MIN;
            mod->addParameter(integer);
            plPythonParameter text;
            text.fID = 2;
            text.fValueType = plPythonParameter::kString;
            text.fStrValue = kOddText;
            mod->addParameter(text);
        } },
    { "key list modifiers",
        [](OddPage& p) {
            p.synched<plImageLibMod>("Images")->addImage(p.key(4, "Image"));
            // The empty key is the whole list, and the form must neither drop it nor treat the
            // list as empty.
            p.synched<plInterfaceInfoModifier>("Info")->addIntfKey(plKey());
            p.synched<plMsgForwarder>("Forwarder")->addForwardKey(p.key(0x7C, "Target"));
        } },
};

} // namespace

/// Every form opened on values it cannot show exactly and closed without
/// an edit leaves its page as it was, byte for byte.
class UntouchedFormsTest : public QObject {
    Q_OBJECT

private:
    // Holds the window, its scripted prompts and the page the builders fill. The location given to
    // odd has to match the numbers passed to makePage, 91 and 0; its manager follows in the
    // constructor, once the window exists.
    struct Window {
        IsolatedSettings settings;
        PagewrightMain window;
        ScriptedPrompts prompts;
        plPageInfo* page = nullptr;
        OddPage odd { nullptr, location(91, 0) };

        Window()
        {
            page = makePage(window.resManager(), "Odd Age", "Odd Values", 91, 0);
            odd.mgr = window.resManager();
        }
        /// Each loaded object's bytes, by its name and class.
        std::map<QString, QByteArray> objectBytes()
        {
            std::map<QString, QByteArray> bytes;
            plResManager* mgr = window.resManager();
            for (short type : mgr->getTypes(odd.loc, true))
                for (const plKey& key : mgr->getKeys(odd.loc, type, true)) {
                    // The version must be the same at each call for the bytes to be comparable.
                    // These bytes only serve to name the changed objects; the stored page files
                    // decide the test.
                    hsRAMStream stream(PlasmaVer::MOUL);
                    mgr->WriteCreatable(&stream, key->getObj());
                    // This QByteArray constructor copies the data, so the bytes remain valid after
                    // the stream is gone.
                    bytes[QString::fromStdString(key->toString().str())] = QByteArray(
                        reinterpret_cast<const char*>(stream.data()), int(stream.size()));
                }
            return bytes;
        }
        /// The objects whose bytes differ from before.
        QStringList changedSince(const std::map<QString, QByteArray>& before)
        {
            QStringList changed;
            const std::map<QString, QByteArray> now = objectBytes();
            for (const auto& entry : before) {
                // An object that has disappeared counts as changed. One that exists only now is
                // not listed, since the loop runs over the earlier state.
                auto it = now.find(entry.first);
                if (it == now.end() || it->second != entry.second)
                    changed << entry.first;
            }
            return changed;
        }
        /// Opens every form of every object of the page, with its base
        /// parts and sub-objects, and gives the classes shown.
        std::set<short> openEveryForm()
        {
            std::set<short> shown;
            plResManager* mgr = window.resManager();
            for (short type : mgr->getTypes(odd.loc, true))
                for (const plKey& key : mgr->getKeys(odd.loc, type, true))
                    for (QCreatable* form : openFormTree(window, key->getObj())) {
                        // The text editor works on objects of many classes, so counting it would
                        // make a class appear to have a form of its own.
                        if (!qobject_cast<QPrcEditor*>(form))
                            shown.insert(form->object()->ClassIndex());
                        // Done while the form is open, because the lists and links it looks for
                        // are child widgets of that form.
                        openEditorsOf(form);
                    }
            return shown;
        }
        /// Runs, unedited, the dialogs and windows that a form opens for
        /// parts of its object: Python parameters, menu items, EAX
        /// settings.
        void openEditorsOf(QCreatable* form)
        {
            // Accepting is the harder case: the dialog writes its values back, and with nothing
            // edited they must be the same as before.
            prompts.onDialog = [](QDialog*) { return int(QDialog::Accepted); };
            for (QPythonParamList* list : form->findChildren<QPythonParamList*>()) {
                for (int row = 0; row < list->topLevelItemCount(); ++row) {
                    list->setCurrentItem(list->topLevelItem(row));
                    // Queued before the event is sent, because the menu opens and closes within
                    // sendEvent.
                    prompts.menuChoices.push_back(QStringLiteral("Edit Parameter..."));
                    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
                    QCoreApplication::sendEvent(list->viewport(), &menu);
                    // An empty queue shows that the menu really came up and took the choice.
                    // Without this the test could pass without opening the dialog.
                    QVERIFY(prompts.menuChoices.empty());
                }
            }
            // Emitting the signal does what activating the row with the mouse or keyboard would,
            // and the hook set above accepts the dialog that follows.
            for (QPopupMenuItemList* list : form->findChildren<QPopupMenuItemList*>())
                for (int row = 0; row < list->topLevelItemCount(); ++row)
                    emit list->itemActivated(list->topLevelItem(row), 0);
            prompts.onDialog = nullptr;
            // The link is found by its text, so renaming it on the form would leave the EAX window
            // unopened. Such a window stays open until closeEveryForm.
            for (QLinkLabel* link : form->findChildren<QLinkLabel*>())
                if (link->text() == QLatin1String("EAX Settings"))
                    emit link->activated();
        }
        void closeEveryForm()
        {
            window.mdiArea()->closeAllSubWindows();
            // EAX windows are top-level and not part of the MDI area, so closing the subwindows
            // does not reach them.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<QEaxSourceSettings*>(top))
                    top->close();
        }
    };

private slots:
    void formsKeepOddValues_data()
    {
        QTest::addColumn<int>("index");
        // The row passes only the index of its case; the test body looks up the builder in the
        // table with it.
        for (size_t i = 0; i < std::size(kCases); ++i)
            QTest::newRow(kCases[i].name) << int(i);
    }

    void formsKeepOddValues()
    {
        QFETCH(int, index);
        Window w;
        kCases[index].build(w.odd);
        TempDir dir;
        const QString before = tempPath(dir, "before.prp");
        // The reference file, written after the builder has run and before a form exists. The two
        // later files are compared with it.
        QVERIFY(w.window.storePage(w.page, before));
        // Taken now so that a failure can name the objects that changed as well as report that the
        // file differs.
        const std::map<QString, QByteArray> objects = w.objectBytes();

        // Guards against passing without having tested anything, as would happen if no form
        // opened.
        QVERIFY(!w.openEveryForm().empty());
        const QString open = tempPath(dir, "open.prp");
        // Stored while the forms are open, which catches a form that writes to its object merely
        // on loading. Without this step such a change would only show up as one made on closing.
        QVERIFY(w.window.storePage(w.page, open));
        QVERIFY2(fileBytes(open) == fileBytes(before),
            qPrintable(
                QStringLiteral("changed while open: ") + w.changedSince(objects).join(", ")));

        w.closeEveryForm();
        // The forms have to be gone before the last store, so that whatever they write when
        // closing is in the file.
        QVERIFY(w.window.forms().empty());
        const QString closed = tempPath(dir, "closed.prp");
        QVERIFY(w.window.storePage(w.page, closed));
        QVERIFY2(fileBytes(closed) == fileBytes(before),
            qPrintable(
                QStringLiteral("changed when closed: ") + w.changedSince(objects).join(", ")));
        // Values that cannot be shown must not lead to a warning or a question either.
        QVERIFY(w.prompts.messages.empty());
    }

    void theCasesReachEveryFormClass()
    {
        Window w;
        // The rows share one page here, so this also opens the forms with objects of all the cases
        // side by side.
        for (const Case& c : kCases)
            c.build(w.odd);
        const std::set<short> shown = w.openEveryForm();
        w.closeEveryForm();
        QStringList missing;
        // The expected classes come from the window and not from a list kept here. A class that
        // gains a form of its own therefore fails this test, by name and number, until a case
        // builds an object that opens it.
        for (short type : classesWithOwnForm(w.window))
            if (!shown.count(type))
                missing << QStringLiteral("%1 (%2)").arg(classDisplayName(type)).arg(type);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }
};

// Supplies main() with a QApplication, which the widgets need before any of them is made.
QTEST_MAIN(UntouchedFormsTest)
#include "UntouchedFormsTest.moc"
