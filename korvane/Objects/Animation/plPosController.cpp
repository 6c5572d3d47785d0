/*
 * Registers the position base as abstract; its constructors are protected.
 */
#include "Objects/Animation/plPosController.h"

KV_REGISTER_ABSTRACT(plPosController);
