/*
 * Registers the point controller, where four keys carry 12 values.
 */
#include "Objects/Animation/plPoint3Controller.h"

KV_REGISTER_CREATABLE(plPoint3Controller);
