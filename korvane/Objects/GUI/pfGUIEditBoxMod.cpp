/*
 * Registers the edit box class; loading and saving are inherited.
 */
#include "Objects/GUI/pfGUIEditBoxMod.h"

KV_REGISTER_CREATABLE(pfGUIEditBoxMod);
