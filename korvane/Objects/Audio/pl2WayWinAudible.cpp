/*
 * Registers the two-way audible, whose fields all come from plWinAudible.
 */
#include "Objects/Audio/pl2WayWinAudible.h"

KV_REGISTER_CREATABLE(pl2WayWinAudible);
