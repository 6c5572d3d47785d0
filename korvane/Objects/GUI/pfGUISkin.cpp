/*
 * Registers the class and ties its fields to the SkinParams element.
 */
#include "Objects/GUI/pfGUISkin.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(pfGUISkin);
KV_FIELD_BODY(pfGUISkin, hsKeyedObject, "SkinParams")
