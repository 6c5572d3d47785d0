/*
 * Adds animation keys, an animation name and a checked state to the base control, all exposed to
 * visitors through visitFields.
 */
#ifndef KORVANE_PFGUICHECKBOXCTRL_H
#define KORVANE_PFGUICHECKBOXCTRL_H

#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/plFieldIO.h"

/// A check box: the animation it plays and whether it is checked.
class pfGUICheckBoxCtrl : public pfGUIControlMod {
    KV_CREATABLE(pfGUICheckBoxCtrl, 0x00BA, pfGUIControlMod)
    KV_FIELD_OVERRIDES

public:
    void clearAnimKeys() { fAnimKeys.clear(); }
    void addAnimKey(plKey key) { fAnimKeys.push_back(key); }

    std::vector<plKey> fAnimKeys;
    plString fAnimName;
    bool fChecked = false;

    // The order of these calls is the order in which a visitor meets the fields, so a new member
    // needs its line here.
    template <class V> void visitFields(V& v)
    {
        v("AnimKeys", fAnimKeys);
        v("AnimName", fAnimName);
        v("Checked", fChecked);
    }
};

#endif
