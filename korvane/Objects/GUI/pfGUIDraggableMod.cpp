/*
 * Registers the draggable control class; loading and saving are inherited.
 */
#include "Objects/GUI/pfGUIDraggableMod.h"

KV_REGISTER_CREATABLE(pfGUIDraggableMod);
