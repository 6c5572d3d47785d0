/*
 * Registers the quaternion controller, the class plSimpleRotController requires in its slot.
 */
#include "Objects/Animation/plQuatController.h"

KV_REGISTER_CREATABLE(plQuatController);
