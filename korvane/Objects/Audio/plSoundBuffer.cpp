/*
 * Registers the buffer and ties its visited fields to BufferParams.
 */
#include "Objects/Audio/plSoundBuffer.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plSoundBuffer);
KV_FIELD_BODY(plSoundBuffer, hsKeyedObject, "BufferParams")
