#ifndef KORVANE_PLSIMPLESCALECONTROLLER_H
#define KORVANE_PLSIMPLESCALECONTROLLER_H

#include "Objects/Animation/plScaleController.h"

/// A controller of a scale from one scale-value controller. Slots: Value (plScaleValueController).
class plSimpleScaleController : public plScaleController {
    KV_CREATABLE(plSimpleScaleController, 0x0236, plScaleController)

public:
    enum Slot : size_t { kValueSlot };

    plSimpleScaleController()
        : plScaleController(1)
    {
    }
    const char* SlotName(size_t slot) const override;
    short SlotClass(size_t slot) const override;
};

#endif
