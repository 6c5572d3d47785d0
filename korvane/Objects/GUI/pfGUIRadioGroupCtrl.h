#ifndef KORVANE_PFGUIRADIOGROUPCTRL_H
#define KORVANE_PFGUIRADIOGROUPCTRL_H

#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/plFieldIO.h"

/// A group of check boxes of which one is checked; fDefaultValue is the
/// index of the one checked first, -1 for none.
class pfGUIRadioGroupCtrl : public pfGUIControlMod {
    KV_CREATABLE(pfGUIRadioGroupCtrl, 0x00BB, pfGUIControlMod)
    KV_FIELD_OVERRIDES

public:
    void clearControls() { fControls.clear(); }
    void addControl(plKey key) { fControls.push_back(key); }

    std::vector<plKey> fControls;
    int32_t fDefaultValue = -1;

    template <class V> void visitFields(V& v)
    {
        v("Controls", fControls);
        v("DefaultValue", fDefaultValue);
    }
};

#endif
