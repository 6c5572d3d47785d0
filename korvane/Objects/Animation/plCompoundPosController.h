#ifndef KORVANE_PLCOMPOUNDPOSCONTROLLER_H
#define KORVANE_PLCOMPOUNDPOSCONTROLLER_H

#include "Objects/Animation/plPosController.h"

/// A controller of a position from three scalar controllers, one per axis. Slots: X
/// (plScalarController), Y (plScalarController), Z (plScalarController).
class plCompoundPosController : public plPosController {
    KV_CREATABLE(plCompoundPosController, 0x023A, plPosController)

public:
    enum Slot : size_t { kXSlot, kYSlot, kZSlot };

    plCompoundPosController()
        : plPosController(3)
    {
    }
    const char* SlotName(size_t slot) const override;
    short SlotClass(size_t slot) const override;
};

#endif
