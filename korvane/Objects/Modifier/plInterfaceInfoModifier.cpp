/*
 * Registers the interface list modifier and ties its keys to InterfaceInfoParams.
 */
#include "Objects/Modifier/plInterfaceInfoModifier.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plInterfaceInfoModifier);
KV_FIELD_BODY(plInterfaceInfoModifier, plSingleModifier, "InterfaceInfoParams")
