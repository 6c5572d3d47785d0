/*
 * Registers the message and ties its visited fields to the CallbackParams element.
 */
#include "Objects/Animation/plEventCallbackMsg.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plEventCallbackMsg);
KV_FIELD_BODY(plEventCallbackMsg, plCreatable, "CallbackParams")
