/*
 * Registers the menu item class; loading and saving are inherited from pfGUIButtonMod.
 */
#include "Objects/GUI/pfGUIMenuItem.h"

KV_REGISTER_CREATABLE(pfGUIMenuItem);
