/*
 * Registers the detector base and ties its visited fields to DetectorParams.
 */
#include "Objects/Modifier/plDetectorModifier.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plDetectorModifier);
KV_FIELD_BODY(plDetectorModifier, plSingleModifier, "DetectorParams")
