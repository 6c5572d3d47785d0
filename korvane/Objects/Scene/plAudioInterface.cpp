/*
 * Registers the audio interface and ties its audible key to AudioInterfaceParams.
 */
#include "Objects/Scene/plAudioInterface.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plAudioInterface);
KV_FIELD_BODY(plAudioInterface, plObjInterface, "AudioInterfaceParams")
