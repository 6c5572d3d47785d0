#ifndef KORVANE_PLMATRIX33CONTROLLER_H
#define KORVANE_PLMATRIX33CONTROLLER_H

#include "Objects/Animation/plKeyframeController.h"

/// A controller of 3x3 matrix keyframes, row by row.
class plMatrix33Controller : public plKeyframeController {
    KV_CREATABLE(plMatrix33Controller, 0x0233, plKeyframeController)

public:
    plMatrix33Controller()
        : plKeyframeController(9)
    {
    }
};

#endif
