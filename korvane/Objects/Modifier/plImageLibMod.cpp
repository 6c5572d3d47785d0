/*
 * Registers the image library and ties its list of keys to ImageLibParams.
 */
#include "Objects/Modifier/plImageLibMod.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plImageLibMod);
KV_FIELD_BODY(plImageLibMod, plSingleModifier, "ImageLibParams")
