/*
 * Registers the streaming sound, which differs from plWin32StaticSound by class, not fields.
 */
#include "Objects/Audio/plWin32StreamingSound.h"

KV_REGISTER_CREATABLE(plWin32StreamingSound);
