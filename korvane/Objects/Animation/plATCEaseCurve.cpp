/*
 * Registers the ease curve class and supplies its field body under EaseParams.
 */
#include "Objects/Animation/plATCEaseCurve.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plATCEaseCurve);
KV_FIELD_BODY(plATCEaseCurve, plCreatable, "EaseParams")
