/*
 * Names the three axis slots and lets each take any controller; a slot past 2 gets an empty name
 * and plController.
 */
#include "Objects/Animation/plCompoundController.h"

KV_REGISTER_CREATABLE(plCompoundController);

const char* plCompoundController::SlotName(size_t slot) const
{
    static const char* const names[] = { "X", "Y", "Z" };
    return slot < 3 ? names[slot] : "";
}

short plCompoundController::SlotClass(size_t slot) const
{
    static const short classes[]
        = { plController::kClassIndex, plController::kClassIndex, plController::kClassIndex };
    return slot < 3 ? classes[slot] : plController::kClassIndex;
}
