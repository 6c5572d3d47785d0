/*
 * Registers the null audible, which adds no fields to plAudible.
 */
#include "Objects/Audio/plAudibleNull.h"

KV_REGISTER_CREATABLE(plAudibleNull);
