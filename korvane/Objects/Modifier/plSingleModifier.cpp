/*
 * Registers the single-target base as abstract and ties flags and target to ModifierParams.
 */
#include "Objects/Modifier/plSingleModifier.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_ABSTRACT(plSingleModifier);
KV_FIELD_BODY(plSingleModifier, plModifier, "ModifierParams")
