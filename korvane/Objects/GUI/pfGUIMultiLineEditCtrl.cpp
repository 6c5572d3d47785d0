/*
 * Registers the class and ties its field to the MultiLineEditParams element.
 */
#include "Objects/GUI/pfGUIMultiLineEditCtrl.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(pfGUIMultiLineEditCtrl);
KV_FIELD_BODY(pfGUIMultiLineEditCtrl, pfGUIControlMod, "MultiLineEditParams")
