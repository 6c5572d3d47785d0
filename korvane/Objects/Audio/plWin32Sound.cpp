/*
 * Registers the sound and ties its channel field to Win32Params.
 */
#include "Objects/Audio/plWin32Sound.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plWin32Sound);
KV_FIELD_BODY(plWin32Sound, plSound, "Win32Params")
