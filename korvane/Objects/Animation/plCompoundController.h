#ifndef KORVANE_PLCOMPOUNDCONTROLLER_H
#define KORVANE_PLCOMPOUNDCONTROLLER_H

#include "Objects/Animation/plController.h"

/// A controller of three sub-controllers of any class, one per axis. Slots: X (plController), Y
/// (plController), Z (plController).
class plCompoundController : public plController {
    KV_CREATABLE(plCompoundController, 0x03CA, plController)

public:
    enum Slot : size_t { kXSlot, kYSlot, kZSlot };

    plCompoundController()
        : plController(3)
    {
    }
    const char* SlotName(size_t slot) const override;
    short SlotClass(size_t slot) const override;
};

#endif
