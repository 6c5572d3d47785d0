/*
 * Registers the constant-acceleration curve class, which adds no behaviour here.
 */
#include "Objects/Animation/plConstAccelEaseCurve.h"

KV_REGISTER_CREATABLE(plConstAccelEaseCurve);
