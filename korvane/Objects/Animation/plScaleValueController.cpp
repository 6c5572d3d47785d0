/*
 * Registers the controller whose seven floats are three of scale and four of rotation.
 */
#include "Objects/Animation/plScaleValueController.h"

KV_REGISTER_CREATABLE(plScaleValueController);
