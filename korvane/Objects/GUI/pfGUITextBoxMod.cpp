/*
 * Registers the text box control and names its field block TextBoxParams.
 */
#include "Objects/GUI/pfGUITextBoxMod.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(pfGUITextBoxMod);
KV_FIELD_BODY(pfGUITextBoxMod, pfGUIControlMod, "TextBoxParams")
