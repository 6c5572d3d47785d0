#ifndef KORVANE_PLQUATCONTROLLER_H
#define KORVANE_PLQUATCONTROLLER_H

#include "Objects/Animation/plKeyframeController.h"

/// A controller of rotation keyframes as quaternions (x, y, z, w).
class plQuatController : public plKeyframeController {
    KV_CREATABLE(plQuatController, 0x0232, plKeyframeController)

public:
    plQuatController()
        : plKeyframeController(4)
    {
    }
};

#endif
