#ifndef KORVANE_PFGUIMULTILINEEDITCTRL_H
#define KORVANE_PFGUIMULTILINEEDITCTRL_H

#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/plFieldIO.h"

/// A text entry control of several lines, scrolled by an up/down pair.
class pfGUIMultiLineEditCtrl : public pfGUIControlMod {
    KV_CREATABLE(pfGUIMultiLineEditCtrl, 0x00EE, pfGUIControlMod)
    KV_FIELD_OVERRIDES

public:
    plKey getScrollCtrl() const { return fScrollCtrl; }
    void setScrollCtrl(plKey key) { fScrollCtrl = key; }

    template <class V> void visitFields(V& v) { v("ScrollCtrl", fScrollCtrl); }

private:
    plKey fScrollCtrl;
};

#endif
