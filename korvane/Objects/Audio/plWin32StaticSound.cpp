/*
 * Registers the static sound, which is stored with plWin32Sound's fields alone.
 */
#include "Objects/Audio/plWin32StaticSound.h"

KV_REGISTER_CREATABLE(plWin32StaticSound);
