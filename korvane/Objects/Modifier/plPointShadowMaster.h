#ifndef KORVANE_PLPOINTSHADOWMASTER_H
#define KORVANE_PLPOINTSHADOWMASTER_H

#include "Objects/Modifier/plShadowMaster.h"
#include "Objects/plFieldIO.h"

/// The shadow master of a point light.
class plPointShadowMaster : public plShadowMaster {
    KV_CREATABLE(plPointShadowMaster, 0x00D5, plShadowMaster)

public:
};

#endif
