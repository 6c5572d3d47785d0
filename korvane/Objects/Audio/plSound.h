/*
 * Describes a sound as public fields plus three private keys with accessors. visitFields is the
 * one list of what is stored: plSound.cpp runs it for stream and PRC text, in both directions. The
 * fade blocks are flattened into that list, while the EAX block is visited separately.
 */
#ifndef KORVANE_PLSOUND_H
#define KORVANE_PLSOUND_H

#include "Objects/Audio/plEAXSourceSettings.h"
#include "Objects/plFieldIO.h"
#include "Objects/plSynchedObject.h"

/// How a sound fades in or out.
struct plFadeParams {
    enum Type : uint8_t { kLinear = 0, kLogarithmic = 1, kExponential = 2 };

    float fLengthInSecs = 0.0f;
    float fVolStart = 0.0f;
    float fVolEnd = 0.0f;
    // A plain byte, so the field's type does not limit it to the three enum values.
    uint8_t fType = kLinear;
    bool fStopWhenDone = false;
    bool fFadeSoftVol = false;
    // This is stored with the sound too, as FadeInCurrTime or FadeOutCurrTime.
    float fCurrTime = 0.0f;
};

/// A sound: its buffer, how loud and where it plays, how it fades and its
/// environmental-audio settings.
class plSound : public plSynchedObject {
    KV_CREATABLE(plSound, 0x0048, plSynchedObject)
    KV_FIELD_OVERRIDES

public:
    // fType stores these numbers, so changing one changes what existing data means.
    enum Type : uint8_t {
        kSoundFX = 0,
        kAmbience = 1,
        kBackgroundMusic = 2,
        kGUISound = 3,
        kNPCVoices = 4,
    };
    // Single bits to combine in fProperties: a looping 3D sound has 0x001 | 0x004 = 0x005.
    enum Property : uint32_t {
        kPropIs3DSound = 0x001,
        kPropDisableLOD = 0x002,
        kPropLooping = 0x004,
        kPropAutoStart = 0x008,
        kPropLocalOnly = 0x010,
        kPropLoadOnlyOnCall = 0x020,
        kPropFullyDisabled = 0x040,
        kPropDontFade = 0x080,
        kPropIncidental = 0x100,
    };

    const plString& getSubtitleId() const { return fSubtitleId; }
    plKey getSoftRegion() const { return fSoftRegion; }
    void setSoftRegion(plKey key) { fSoftRegion = key; }
    plKey getDataBuffer() const { return fDataBuffer; }
    void setDataBuffer(plKey key) { fDataBuffer = key; }
    plKey getSoftOcclusionRegion() const { return fSoftOcclusionRegion; }
    void setSoftOcclusionRegion(plKey key) { fSoftOcclusionRegion = key; }

    double fTime = 0.0;
    int32_t fMaxFalloff = 0;
    int32_t fMinFalloff = 0;
    float fCurrVolume = 0.0f;
    float fDesiredVol = 0.0f;
    uint8_t fType = kSoundFX;
    int32_t fOuterVol = 0;
    // Both cones start at 360, a full circle, which leaves no angle outside them.
    int32_t fInnerCone = 360;
    int32_t fOuterCone = 360;
    float fFadedVolume = 0.0f;
    uint8_t fPriority = 0;
    bool fPlaying = false;
    plString fSubtitleId;
    uint32_t fProperties = 0;
    plFadeParams fFadeInParams;
    plFadeParams fFadeOutParams;
    // Missing from visitFields below on purpose: plSound.cpp visits it by itself, after these
    // fields.
    plEAXSourceSettings fEAXSettings;

    // The order of the calls is the order in the stream, so moving, adding or dropping one changes
    // the binary layout. The strings name the values in PRC text.
    template <class V> void visitFields(V& v)
    {
        v("Type", fType);
        v("Priority", fPriority);
        v("Playing", fPlaying);
        v("Time", fTime);
        v("MaxFalloff", fMaxFalloff);
        v("MinFalloff", fMinFalloff);
        v("CurrVolume", fCurrVolume);
        v("DesiredVolume", fDesiredVol);
        v("OuterVolume", fOuterVol);
        v("InnerCone", fInnerCone);
        v("OuterCone", fOuterCone);
        v("FadedVolume", fFadedVolume);
        v("Properties", fProperties);
        v("SubtitleId", fSubtitleId);
        // plFadeParams has no visitFields of its own, so its members are listed singly; the FadeIn
        // and FadeOut prefixes keep the two sets apart within one element.
        v("FadeInLength", fFadeInParams.fLengthInSecs);
        v("FadeInVolStart", fFadeInParams.fVolStart);
        v("FadeInVolEnd", fFadeInParams.fVolEnd);
        v("FadeInType", fFadeInParams.fType);
        v("FadeInStopWhenDone", fFadeInParams.fStopWhenDone);
        v("FadeInFadeSoftVol", fFadeInParams.fFadeSoftVol);
        v("FadeInCurrTime", fFadeInParams.fCurrTime);
        v("FadeOutLength", fFadeOutParams.fLengthInSecs);
        v("FadeOutVolStart", fFadeOutParams.fVolStart);
        v("FadeOutVolEnd", fFadeOutParams.fVolEnd);
        v("FadeOutType", fFadeOutParams.fType);
        v("FadeOutStopWhenDone", fFadeOutParams.fStopWhenDone);
        v("FadeOutFadeSoftVol", fFadeOutParams.fFadeSoftVol);
        v("FadeOutCurrTime", fFadeOutParams.fCurrTime);
        // The keys are private and reach the visitor because this template is a class member.
        v("SoftRegion", fSoftRegion);
        v("DataBuffer", fDataBuffer);
        v("SoftOcclusionRegion", fSoftOcclusionRegion);
    }

private:
    plKey fSoftRegion;
    plKey fDataBuffer;
    plKey fSoftOcclusionRegion;
};

#endif
