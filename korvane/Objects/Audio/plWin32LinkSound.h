#ifndef KORVANE_PLWIN32LINKSOUND_H
#define KORVANE_PLWIN32LINKSOUND_H

#include "Objects/Audio/plWin32Sound.h"
#include "Objects/plFieldIO.h"

/// The sound played when an avatar links.
class plWin32LinkSound : public plWin32Sound {
    KV_CREATABLE(plWin32LinkSound, 0x008D, plWin32Sound)

public:
};

#endif
