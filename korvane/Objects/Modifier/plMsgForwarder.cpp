/*
 * Registers the forwarder and ties its keys to ForwardParams, directly over hsKeyedObject.
 */
#include "Objects/Modifier/plMsgForwarder.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plMsgForwarder);
KV_FIELD_BODY(plMsgForwarder, hsKeyedObject, "ForwardParams")
