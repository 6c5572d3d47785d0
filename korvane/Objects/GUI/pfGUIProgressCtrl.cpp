/*
 * Registers the class and ties its fields to the ProgressParams element.
 */
#include "Objects/GUI/pfGUIProgressCtrl.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(pfGUIProgressCtrl);
KV_FIELD_BODY(pfGUIProgressCtrl, pfGUIValueCtrl, "ProgressParams")
