/*
 * Registers the collision detector and names its field block CollisionParams.
 */
#include "Objects/Modifier/plCollisionDetector.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plCollisionDetector);
KV_FIELD_BODY(plCollisionDetector, plDetectorModifier, "CollisionParams")
