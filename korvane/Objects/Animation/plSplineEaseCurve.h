#ifndef KORVANE_PLSPLINEEASECURVE_H
#define KORVANE_PLSPLINEEASECURVE_H

#include "Objects/Animation/plATCEaseCurve.h"

/// An ease curve given by the four coefficients of a cubic spline.
class plSplineEaseCurve : public plATCEaseCurve {
    KV_CREATABLE(plSplineEaseCurve, 0x031B, plATCEaseCurve)
    KV_FIELD_OVERRIDES

public:
    float fCoef[4] = { 0.0f, 0.0f, 0.0f, 0.0f };

    template <class V> void visitFields(V& v)
    {
        v("Coef0", fCoef[0]);
        v("Coef1", fCoef[1]);
        v("Coef2", fCoef[2]);
        v("Coef3", fCoef[3]);
    }
};

#endif
