#ifndef KORVANE_PLATCEASECURVE_H
#define KORVANE_PLATCEASECURVE_H

#include "Objects/plFieldIO.h"

/// An ease curve of an animation time converter: how the speed changes
/// while an animation eases in or out. Unkeyed; owned by its converter.
class plATCEaseCurve : public plCreatable {
    KV_CREATABLE(plATCEaseCurve, 0x0319, plCreatable)
    KV_FIELD_OVERRIDES

public:
    float fStartSpeed = 0.0f;
    float fSpeed = 0.0f;
    float fMinLength = 0.0f;
    float fMaxLength = 0.0f;
    float fLength = 0.0f;
    double fBeginWorldTime = 0.0;

    template <class V> void visitFields(V& v)
    {
        v("StartSpeed", fStartSpeed);
        v("Speed", fSpeed);
        v("MinLength", fMinLength);
        v("MaxLength", fMaxLength);
        v("Length", fLength);
        v("BeginWorldTime", fBeginWorldTime);
    }
};

#endif
