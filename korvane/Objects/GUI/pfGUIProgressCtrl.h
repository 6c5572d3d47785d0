/*
 * Extends the value control with animation keys and an animation name, both presented by
 * visitFields for loading and saving.
 */
#ifndef KORVANE_PFGUIPROGRESSCTRL_H
#define KORVANE_PFGUIPROGRESSCTRL_H

#include "Objects/GUI/pfGUIValueCtrl.h"
#include "Objects/plFieldIO.h"

/// A progress bar: its value follows an animation.
class pfGUIProgressCtrl : public pfGUIValueCtrl {
    KV_CREATABLE(pfGUIProgressCtrl, 0x010C, pfGUIValueCtrl)
    KV_FIELD_OVERRIDES

public:
    enum ValueFlags {
        // Numbered from the same start and in the same order as the ValueFlags of pfGUIKnobCtrl,
        // so equal names mean equal bits.
        kReverseValues = kDerivedFlagsStart,
        kLeftRightOrientation,
        kMapToScreenRange,
        kTriggerOnlyOnMouseUp,
        kMapToAnimationRange,
    };

    void clearAnimKeys() { fAnimKeys.clear(); }
    void addAnimKey(plKey key) { fAnimKeys.push_back(key); }

    std::vector<plKey> fAnimKeys;
    plString fAnimName;

    template <class V> void visitFields(V& v)
    {
        v("AnimKeys", fAnimKeys);
        v("AnimName", fAnimName);
    }
};

#endif
