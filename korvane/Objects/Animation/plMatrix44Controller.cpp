/*
 * Registers the 16-float controller, as wide as a stored width may be.
 */
#include "Objects/Animation/plMatrix44Controller.h"

KV_REGISTER_CREATABLE(plMatrix44Controller);
