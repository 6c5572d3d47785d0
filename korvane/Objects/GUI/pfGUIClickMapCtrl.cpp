/*
 * Registers the click map, which adds flags but no fields to the base control.
 */
#include "Objects/GUI/pfGUIClickMapCtrl.h"

KV_REGISTER_CREATABLE(pfGUIClickMapCtrl);
