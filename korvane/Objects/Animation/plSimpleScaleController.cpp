/*
 * Describes the single slot, which requires a scale-value controller.
 */
#include "Objects/Animation/plSimpleScaleController.h"
#include "Objects/Animation/plScaleValueController.h"

KV_REGISTER_CREATABLE(plSimpleScaleController);

const char* plSimpleScaleController::SlotName(size_t slot) const
{
    static const char* const names[] = { "Value" };
    // The bound must match the table length: slot 1 would already read past its end.
    return slot < 1 ? names[slot] : "";
}

short plSimpleScaleController::SlotClass(size_t slot) const
{
    static const short classes[] = { plScaleValueController::kClassIndex };
    return slot < 1 ? classes[slot] : plController::kClassIndex;
}
