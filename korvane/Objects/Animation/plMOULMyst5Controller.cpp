/*
 * Registers the keyframe controller that lets its data set the width.
 */
#include "Objects/Animation/plMOULMyst5Controller.h"

KV_REGISTER_CREATABLE(plMOULMyst5Controller);
