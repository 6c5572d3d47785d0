/*
 * Registers the directional shadow master, which adds no fields to plShadowMaster.
 */
#include "Objects/Modifier/plDirectShadowMaster.h"

KV_REGISTER_CREATABLE(plDirectShadowMaster);
