/*
 * Registers the check box and ties its fields to the name CheckBoxParams.
 */
#include "Objects/GUI/pfGUICheckBoxCtrl.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(pfGUICheckBoxCtrl);
KV_FIELD_BODY(pfGUICheckBoxCtrl, pfGUIControlMod, "CheckBoxParams")
