/*
 * Registers the class and ties its fields to the RadioGroupParams element.
 */
#include "Objects/GUI/pfGUIRadioGroupCtrl.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(pfGUIRadioGroupCtrl);
KV_FIELD_BODY(pfGUIRadioGroupCtrl, pfGUIControlMod, "RadioGroupParams")
