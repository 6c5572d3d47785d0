/*
 * Describes the single slot, which requires a point controller.
 */
#include "Objects/Animation/plSimplePosController.h"
#include "Objects/Animation/plPoint3Controller.h"

KV_REGISTER_CREATABLE(plSimplePosController);

const char* plSimplePosController::SlotName(size_t slot) const
{
    static const char* const names[] = { "Position" };
    // Slot 0 gives "Position"; from 1 up the name is empty, as in plController.
    return slot < 1 ? names[slot] : "";
}

short plSimplePosController::SlotClass(size_t slot) const
{
    static const short classes[] = { plPoint3Controller::kClassIndex };
    return slot < 1 ? classes[slot] : plController::kClassIndex;
}
