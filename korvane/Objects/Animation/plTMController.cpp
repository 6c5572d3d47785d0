/*
 * Names the three slots and their required classes, both tables in the order of the Slot enum.
 */
#include "Objects/Animation/plTMController.h"
#include "Objects/Animation/plPosController.h"
#include "Objects/Animation/plRotController.h"
#include "Objects/Animation/plScaleController.h"

KV_REGISTER_CREATABLE(plTMController);

const char* plTMController::SlotName(size_t slot) const
{
    static const char* const names[] = { "Position", "Rotation", "Scale" };
    return slot < 3 ? names[slot] : "";
}

short plTMController::SlotClass(size_t slot) const
{
    // These classes are abstract, so a slot is filled by a subclass, such as plSimplePosController
    // in slot 0.
    static const short classes[] = { plPosController::kClassIndex, plRotController::kClassIndex,
        plScaleController::kClassIndex };
    return slot < 3 ? classes[slot] : plController::kClassIndex;
}
