/*
 * Registers the one-shot modifier and ties its fields to OneShotParams, over plMultiModifier.
 */
#include "Objects/Modifier/plOneShotMod.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plOneShotMod);
KV_FIELD_BODY(plOneShotMod, plMultiModifier, "OneShotParams")
