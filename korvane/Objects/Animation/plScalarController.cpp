/*
 * Registers the scalar controller, which shares its key width with plEaseController.
 */
#include "Objects/Animation/plScalarController.h"

KV_REGISTER_CREATABLE(plScalarController);
