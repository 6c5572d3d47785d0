/*
 * Registers the stage class and supplies its field body under StageParams.
 */
#include "Objects/Animation/plAnimStage.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plAnimStage);
KV_FIELD_BODY(plAnimStage, plCreatable, "StageParams")
