#ifndef KORVANE_PLMATRIX44CONTROLLER_H
#define KORVANE_PLMATRIX44CONTROLLER_H

#include "Objects/Animation/plKeyframeController.h"

/// A controller of 4x4 matrix keyframes, row by row.
class plMatrix44Controller : public plKeyframeController {
    KV_CREATABLE(plMatrix44Controller, 0x0234, plKeyframeController)

public:
    plMatrix44Controller()
        : plKeyframeController(16)
    {
    }
};

#endif
