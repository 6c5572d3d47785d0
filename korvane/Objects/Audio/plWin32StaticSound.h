#ifndef KORVANE_PLWIN32STATICSOUND_H
#define KORVANE_PLWIN32STATICSOUND_H

#include "Objects/Audio/plWin32Sound.h"
#include "Objects/plFieldIO.h"

/// A sound loaded whole before it plays.
class plWin32StaticSound : public plWin32Sound {
    KV_CREATABLE(plWin32StaticSound, 0x0096, plWin32Sound)

public:
};

#endif
