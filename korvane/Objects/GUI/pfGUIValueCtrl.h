#ifndef KORVANE_PFGUIVALUECTRL_H
#define KORVANE_PFGUIVALUECTRL_H

#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/plFieldIO.h"

/// Base of the controls that set a value between a minimum and a maximum
/// in steps. Abstract.
class pfGUIValueCtrl : public pfGUIControlMod {
    KV_CREATABLE(pfGUIValueCtrl, 0x00B0, pfGUIControlMod)
    KV_FIELD_OVERRIDES

public:
    float fMin = 0.0f;
    float fMax = 1.0f;
    float fStep = 0.1f;

    template <class V> void visitFields(V& v)
    {
        v("Min", fMin);
        v("Max", fMax);
        v("Step", fStep);
    }
};

#endif
