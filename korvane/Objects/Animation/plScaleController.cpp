/*
 * Registers as abstract the class plTMController requires in slot 2.
 */
#include "Objects/Animation/plScaleController.h"

KV_REGISTER_ABSTRACT(plScaleController);
