#ifndef KORVANE_PLEASECONTROLLER_H
#define KORVANE_PLEASECONTROLLER_H

#include "Objects/Animation/plKeyframeController.h"

/// A controller of ease keyframes: the eased fraction at each time.
class plEaseController : public plKeyframeController {
    KV_CREATABLE(plEaseController, 0x0235, plKeyframeController)

public:
    plEaseController()
        : plKeyframeController(1)
    {
    }
};

#endif
