/*
 * Registers the curve and ties its four coefficients to SplineCoefficients.
 */
#include "Objects/Animation/plSplineEaseCurve.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plSplineEaseCurve);
KV_FIELD_BODY(plSplineEaseCurve, plATCEaseCurve, "SplineCoefficients")
