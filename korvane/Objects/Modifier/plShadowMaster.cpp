/*
 * Registers the shadow master and ties its fields to ShadowParams, over plObjInterface.
 */
#include "Objects/Modifier/plShadowMaster.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plShadowMaster);
KV_FIELD_BODY(plShadowMaster, plObjInterface, "ShadowParams")
