/*
 * Registers the drag bar class; loading and saving are inherited from pfGUIControlMod.
 */
#include "Objects/GUI/pfGUIDragBarCtrl.h"

KV_REGISTER_CREATABLE(pfGUIDragBarCtrl);
