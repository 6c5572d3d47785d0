/*
 * Registers the panic region and ties its one field to PanicLinkParams.
 */
#include "Objects/Modifier/plPanicLinkRegion.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plPanicLinkRegion);
KV_FIELD_BODY(plPanicLinkRegion, plCollisionDetector, "PanicLinkParams")
