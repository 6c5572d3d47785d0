#ifndef KORVANE_PLSCALEVALUECONTROLLER_H
#define KORVANE_PLSCALEVALUECONTROLLER_H

#include "Objects/Animation/plKeyframeController.h"

/// A controller of scale keyframes: a scale (x, y, z) and its rotation quaternion.
class plScaleValueController : public plKeyframeController {
    KV_CREATABLE(plScaleValueController, 0x0231, plKeyframeController)

public:
    plScaleValueController()
        : plKeyframeController(7)
    {
    }
};

#endif
