/*
 * Registers as abstract the class plTMController requires in slot 1.
 */
#include "Objects/Animation/plRotController.h"

KV_REGISTER_ABSTRACT(plRotController);
