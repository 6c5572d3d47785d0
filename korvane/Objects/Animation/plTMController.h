#ifndef KORVANE_PLTMCONTROLLER_H
#define KORVANE_PLTMCONTROLLER_H

#include "Objects/Animation/plController.h"

/// A controller of a transform from a position, a rotation and a scale controller. Slots: Position
/// (plPosController), Rotation (plRotController), Scale (plScaleController).
class plTMController : public plController {
    KV_CREATABLE(plTMController, 0x023B, plController)

public:
    enum Slot : size_t { kPositionSlot, kRotationSlot, kScaleSlot };

    plTMController()
        : plController(3)
    {
    }
    const char* SlotName(size_t slot) const override;
    short SlotClass(size_t slot) const override;
};

#endif
