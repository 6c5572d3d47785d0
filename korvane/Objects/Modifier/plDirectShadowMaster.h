#ifndef KORVANE_PLDIRECTSHADOWMASTER_H
#define KORVANE_PLDIRECTSHADOWMASTER_H

#include "Objects/Modifier/plShadowMaster.h"
#include "Objects/plFieldIO.h"

/// The shadow master of a directional light.
class plDirectShadowMaster : public plShadowMaster {
    KV_CREATABLE(plDirectShadowMaster, 0x00D6, plShadowMaster)

public:
};

#endif
