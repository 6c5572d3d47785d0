#ifndef KORVANE_PLROTCONTROLLER_H
#define KORVANE_PLROTCONTROLLER_H

#include "Objects/Animation/plController.h"

/// Base of the controllers that give a rotation from sub-controllers.
/// Abstract.
class plRotController : public plController {
    KV_CREATABLE(plRotController, 0x022D, plController)

protected:
    plRotController() = default;
    explicit plRotController(size_t slots)
        : plController(slots)
    {
    }
};

#endif
