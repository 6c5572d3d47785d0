/*
 * Names the X, Y and Z slots and asks for a scalar controller in each, which plController checks.
 * A slot past 2 gets an empty name and plController.
 */
#include "Objects/Animation/plCompoundPosController.h"
#include "Objects/Animation/plScalarController.h"

KV_REGISTER_CREATABLE(plCompoundPosController);

const char* plCompoundPosController::SlotName(size_t slot) const
{
    static const char* const names[] = { "X", "Y", "Z" };
    return slot < 3 ? names[slot] : "";
}

short plCompoundPosController::SlotClass(size_t slot) const
{
    static const short classes[] = { plScalarController::kClassIndex,
        plScalarController::kClassIndex, plScalarController::kClassIndex };
    return slot < 3 ? classes[slot] : plController::kClassIndex;
}
