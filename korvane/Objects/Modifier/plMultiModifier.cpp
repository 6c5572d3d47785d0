/*
 * Registers the several-target base as abstract and ties flags and targets to ModifierParams.
 */
#include "Objects/Modifier/plMultiModifier.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_ABSTRACT(plMultiModifier);
KV_FIELD_BODY(plMultiModifier, plModifier, "ModifierParams")
