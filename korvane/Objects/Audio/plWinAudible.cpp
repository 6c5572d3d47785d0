/*
 * Registers the audible and ties its sounds and scene node to AudibleParams.
 */
#include "Objects/Audio/plWinAudible.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plWinAudible);
KV_FIELD_BODY(plWinAudible, plAudible, "AudibleParams")
