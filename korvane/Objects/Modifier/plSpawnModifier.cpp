/*
 * Registers the spawn modifier, which adds no fields to plMultiModifier.
 */
#include "Objects/Modifier/plSpawnModifier.h"

KV_REGISTER_CREATABLE(plSpawnModifier);
