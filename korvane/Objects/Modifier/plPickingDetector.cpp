/*
 * Registers the click detector, which adds no fields to plDetectorModifier.
 */
#include "Objects/Modifier/plPickingDetector.h"

KV_REGISTER_CREATABLE(plPickingDetector);
