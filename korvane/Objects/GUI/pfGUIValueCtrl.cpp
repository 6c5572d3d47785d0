/*
 * Registers the value control as abstract, with field block ValueParams.
 */
#include "Objects/GUI/pfGUIValueCtrl.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_ABSTRACT(pfGUIValueCtrl);
KV_FIELD_BODY(pfGUIValueCtrl, pfGUIControlMod, "ValueParams")
