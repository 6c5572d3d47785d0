/*
 * Registers the ease controller, which fixes one float per key.
 */
#include "Objects/Animation/plEaseController.h"

KV_REGISTER_CREATABLE(plEaseController);
