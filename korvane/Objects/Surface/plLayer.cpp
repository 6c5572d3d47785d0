/*
 * Registers the plain and the depth layer, which add no fields.
 */
#include "Objects/Surface/plLayer.h"

KV_REGISTER_CREATABLE(plLayer);
KV_REGISTER_CREATABLE(plLayerDepth);
