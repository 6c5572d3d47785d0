/*
 * Registers the class and ties its fields to the DynDisplayParams element.
 */
#include "Objects/GUI/pfGUIDynDisplayCtrl.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(pfGUIDynDisplayCtrl);
KV_FIELD_BODY(pfGUIDynDisplayCtrl, pfGUIControlMod, "DynDisplayParams")
