/*
 * Registers the fade modifier and ties its two fade values to FadeParams.
 */
#include "Objects/Modifier/plFadeOpacityMod.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plFadeOpacityMod);
KV_FIELD_BODY(plFadeOpacityMod, plSingleModifier, "FadeParams")
