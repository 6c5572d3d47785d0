#ifndef KORVANE_PLCOMPOUNDROTCONTROLLER_H
#define KORVANE_PLCOMPOUNDROTCONTROLLER_H

#include "Objects/Animation/plRotController.h"

/// A controller of a rotation from three scalar controllers, one angle per axis. Slots: X
/// (plScalarController), Y (plScalarController), Z (plScalarController).
class plCompoundRotController : public plRotController {
    KV_CREATABLE(plCompoundRotController, 0x0238, plRotController)

public:
    enum Slot : size_t { kXSlot, kYSlot, kZSlot };

    plCompoundRotController()
        : plRotController(3)
    {
    }
    const char* SlotName(size_t slot) const override;
    short SlotClass(size_t slot) const override;
};

#endif
