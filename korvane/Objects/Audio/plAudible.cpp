/*
 * Registers the audible base as creatable, not as abstract.
 */
#include "Objects/Audio/plAudible.h"

KV_REGISTER_CREATABLE(plAudible);
