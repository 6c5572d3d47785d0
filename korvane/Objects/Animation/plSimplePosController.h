#ifndef KORVANE_PLSIMPLEPOSCONTROLLER_H
#define KORVANE_PLSIMPLEPOSCONTROLLER_H

#include "Objects/Animation/plPosController.h"

/// A controller of a position from one point controller. Slots: Position (plPoint3Controller).
class plSimplePosController : public plPosController {
    KV_CREATABLE(plSimplePosController, 0x0239, plPosController)

public:
    enum Slot : size_t { kPositionSlot };

    plSimplePosController()
        : plPosController(1)
    {
    }
    const char* SlotName(size_t slot) const override;
    short SlotClass(size_t slot) const override;
};

#endif
