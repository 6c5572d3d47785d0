/*
 * Registers the subworld region and ties its fields to SubworldParams, over plCollisionDetector.
 */
#include "Objects/Modifier/plSubworldRegionDetector.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plSubworldRegionDetector);
KV_FIELD_BODY(plSubworldRegionDetector, plCollisionDetector, "SubworldParams")
