/*
 * Registers the class and ties its field to the ListBoxParams element.
 */
#include "Objects/GUI/pfGUIListBoxMod.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(pfGUIListBoxMod);
KV_FIELD_BODY(pfGUIListBoxMod, pfGUIControlMod, "ListBoxParams")
