/*
 * Holds one float per key, so fValues and fTimes have equal lengths.
 */
#ifndef KORVANE_PLSCALARCONTROLLER_H
#define KORVANE_PLSCALARCONTROLLER_H

#include "Objects/Animation/plKeyframeController.h"

/// A controller of scalar keyframes.
class plScalarController : public plKeyframeController {
    KV_CREATABLE(plScalarController, 0x022F, plKeyframeController)

public:
    // The fixed width makes IBadKeys refuse data of another width.
    plScalarController()
        : plKeyframeController(1)
    {
    }
};

#endif
