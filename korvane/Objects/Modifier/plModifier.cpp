/*
 * Registers plModifier as an abstract type, a base for other modifiers.
 */
#include "Objects/Modifier/plModifier.h"

KV_REGISTER_ABSTRACT(plModifier);
