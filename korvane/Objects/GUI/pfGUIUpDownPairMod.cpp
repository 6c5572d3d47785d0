/*
 * Registers the up-down control and names its field block UpDownParams.
 */
#include "Objects/GUI/pfGUIUpDownPairMod.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(pfGUIUpDownPairMod);
KV_FIELD_BODY(pfGUIUpDownPairMod, pfGUIValueCtrl, "UpDownParams")
