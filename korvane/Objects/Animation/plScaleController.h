#ifndef KORVANE_PLSCALECONTROLLER_H
#define KORVANE_PLSCALECONTROLLER_H

#include "Objects/Animation/plController.h"

/// Base of the controllers that give a scale from sub-controllers.
/// Abstract.
class plScaleController : public plController {
    KV_CREATABLE(plScaleController, 0x022C, plController)

protected:
    plScaleController() = default;
    explicit plScaleController(size_t slots)
        : plController(slots)
    {
    }
};

#endif
