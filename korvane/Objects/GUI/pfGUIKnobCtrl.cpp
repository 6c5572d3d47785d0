/*
 * Registers the class and ties its fields to the KnobParams element.
 */
#include "Objects/GUI/pfGUIKnobCtrl.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(pfGUIKnobCtrl);
KV_FIELD_BODY(pfGUIKnobCtrl, pfGUIValueCtrl, "KnobParams")
