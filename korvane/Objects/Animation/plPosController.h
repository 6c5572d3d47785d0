#ifndef KORVANE_PLPOSCONTROLLER_H
#define KORVANE_PLPOSCONTROLLER_H

#include "Objects/Animation/plController.h"

/// Base of the controllers that give a position from sub-controllers.
/// Abstract.
class plPosController : public plController {
    KV_CREATABLE(plPosController, 0x022E, plController)

protected:
    plPosController() = default;
    explicit plPosController(size_t slots)
        : plController(slots)
    {
    }
};

#endif
