/*
 * Holds the distance, size and power settings of a shadow master, which the directional and point
 * kinds inherit unchanged.
 */
#ifndef KORVANE_PLSHADOWMASTER_H
#define KORVANE_PLSHADOWMASTER_H

#include "Objects/Scene/plObjInterface.h"
#include "Objects/plFieldIO.h"

/// Casts shadows from the lights of its scene object. Property bits:
/// kDisable (0), kSelfShadow (1).
class plShadowMaster : public plObjInterface {
    KV_CREATABLE(plShadowMaster, 0x00D3, plObjInterface)
    KV_FIELD_OVERRIDES

public:
    // These are bit positions, not masks: kDisable is 0, which as a mask would select nothing.
    enum Props { kDisable = 0, kSelfShadow = 1 };

    float fAttenDist = 0.0f;
    float fMinDist = 0.0f;
    float fMaxDist = 0.0f;
    int32_t fMinSize = 0;
    int32_t fMaxSize = 0;
    float fPower = 1.0f;

    template <class V> void visitFields(V& v)
    {
        v("AttenDist", fAttenDist);
        v("MinDist", fMinDist);
        v("MaxDist", fMaxDist);
        v("MinSize", fMinSize);
        v("MaxSize", fMaxSize);
        v("Power", fPower);
    }
};

#endif
