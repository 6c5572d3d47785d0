/*
 * Registers the nine-float controller, where two keys carry 18 values.
 */
#include "Objects/Animation/plMatrix33Controller.h"

KV_REGISTER_CREATABLE(plMatrix33Controller);
