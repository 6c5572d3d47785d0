#ifndef KORVANE_PL2WAYWINAUDIBLE_H
#define KORVANE_PL2WAYWINAUDIBLE_H

#include "Objects/Audio/plWinAudible.h"

/// An audible for two-way voice; it adds nothing to plWinAudible.
class pl2WayWinAudible : public plWinAudible {
    KV_CREATABLE(pl2WayWinAudible, 0x0053, plWinAudible)
};

#endif
