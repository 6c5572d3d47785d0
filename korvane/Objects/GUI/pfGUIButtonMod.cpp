/*
 * Registers the button and ties its fields to the name ButtonParams.
 */
#include "Objects/GUI/pfGUIButtonMod.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(pfGUIButtonMod);
KV_FIELD_BODY(pfGUIButtonMod, pfGUIControlMod, "ButtonParams")
