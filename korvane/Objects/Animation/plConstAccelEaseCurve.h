#ifndef KORVANE_PLCONSTACCELEASECURVE_H
#define KORVANE_PLCONSTACCELEASECURVE_H

#include "Objects/Animation/plATCEaseCurve.h"

/// An ease curve of constant acceleration; it adds no fields.
class plConstAccelEaseCurve : public plATCEaseCurve {
    KV_CREATABLE(plConstAccelEaseCurve, 0x031A, plATCEaseCurve)
};

#endif
