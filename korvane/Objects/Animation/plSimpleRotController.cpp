/*
 * Describes the single slot, which requires a quaternion controller.
 */
#include "Objects/Animation/plSimpleRotController.h"
#include "Objects/Animation/plQuatController.h"

KV_REGISTER_CREATABLE(plSimpleRotController);

const char* plSimpleRotController::SlotName(size_t slot) const
{
    static const char* const names[] = { "Rot" };
    return slot < 1 ? names[slot] : "";
}

short plSimpleRotController::SlotClass(size_t slot) const
{
    static const short classes[] = { plQuatController::kClassIndex };
    // Slot 0 gives the quaternion class; from 1 up the answer is plController's own index.
    return slot < 1 ? classes[slot] : plController::kClassIndex;
}
