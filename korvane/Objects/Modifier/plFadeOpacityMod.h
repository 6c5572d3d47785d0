#ifndef KORVANE_PLFADEOPACITYMOD_H
#define KORVANE_PLFADEOPACITYMOD_H

#include "Objects/Modifier/plSingleModifier.h"
#include "Objects/plFieldIO.h"

/// Fades its object out when the camera's view of the avatar is blocked
/// by it. Modifier flag bit kBoundsCenter (1) fades by the bounds' centre.
class plFadeOpacityMod : public plSingleModifier {
    KV_CREATABLE(plFadeOpacityMod, 0x012F, plSingleModifier)
    KV_FIELD_OVERRIDES

public:
    enum { kBoundsCenter = 1 };

    float fFadeUp = 0.0f;
    float fFadeDown = 0.0f;

    template <class V> void visitFields(V& v)
    {
        v("FadeUp", fFadeUp);
        v("FadeDown", fFadeDown);
    }
};

#endif
