/*
 * Registers the link sound, which adds no fields to plWin32Sound.
 */
#include "Objects/Audio/plWin32LinkSound.h"

KV_REGISTER_CREATABLE(plWin32LinkSound);
