/*
 * Extends the value control with animation keys, an animation name and two positions, all
 * presented by visitFields for loading and saving.
 */
#ifndef KORVANE_PFGUIKNOBCTRL_H
#define KORVANE_PFGUIKNOBCTRL_H

#include "Objects/GUI/pfGUIValueCtrl.h"
#include "Objects/plFieldIO.h"

/// A knob or slider: its value follows an animation between two positions.
class pfGUIKnobCtrl : public pfGUIValueCtrl {
    KV_CREATABLE(pfGUIKnobCtrl, 0x00B1, pfGUIValueCtrl)
    KV_FIELD_OVERRIDES

public:
    enum ValueFlags {
        // The flags are bit numbers counted up from kDerivedFlagsStart, so inserting one in the
        // middle shifts the meaning of those after it.
        kReverseValues = kDerivedFlagsStart,
        kLeftRightOrientation,
        kMapToScreenRange,
        kTriggerOnlyOnMouseUp,
        kMapToAnimationRange,
    };

    void clearAnimationKeys() { fAnimationKeys.clear(); }
    void addAnimationKey(plKey key) { fAnimationKeys.push_back(key); }
    const plString& getAnimName() const { return fAnimName; }

    std::vector<plKey> fAnimationKeys;
    plString fAnimName;
    hsVector3 fAnimStartPos;
    hsVector3 fAnimEndPos;

    template <class V> void visitFields(V& v)
    {
        // This one list serves both directions, so a member left out here is neither loaded nor
        // saved.
        v("AnimationKeys", fAnimationKeys);
        v("AnimName", fAnimName);
        v("AnimStartPos", fAnimStartPos);
        v("AnimEndPos", fAnimEndPos);
    }
};

#endif
