#ifndef KORVANE_PLPOINT3CONTROLLER_H
#define KORVANE_PLPOINT3CONTROLLER_H

#include "Objects/Animation/plKeyframeController.h"

/// A controller of point keyframes (x, y, z).
class plPoint3Controller : public plKeyframeController {
    KV_CREATABLE(plPoint3Controller, 0x0230, plKeyframeController)

public:
    plPoint3Controller()
        : plKeyframeController(3)
    {
    }
};

#endif
