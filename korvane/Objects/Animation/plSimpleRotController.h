#ifndef KORVANE_PLSIMPLEROTCONTROLLER_H
#define KORVANE_PLSIMPLEROTCONTROLLER_H

#include "Objects/Animation/plRotController.h"

/// A controller of a rotation from one quaternion controller. Slots: Rot (plQuatController).
class plSimpleRotController : public plRotController {
    KV_CREATABLE(plSimpleRotController, 0x0237, plRotController)

public:
    enum Slot : size_t { kRotSlot };

    plSimpleRotController()
        : plRotController(1)
    {
    }
    const char* SlotName(size_t slot) const override;
    short SlotClass(size_t slot) const override;
};

#endif
