/*
 * Registers the point shadow master, which adds no fields to plShadowMaster.
 */
#include "Objects/Modifier/plPointShadowMaster.h"

KV_REGISTER_CREATABLE(plPointShadowMaster);
