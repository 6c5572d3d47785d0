#ifndef KORVANE_PLWIN32STREAMINGSOUND_H
#define KORVANE_PLWIN32STREAMINGSOUND_H

#include "Objects/Audio/plWin32Sound.h"
#include "Objects/plFieldIO.h"

/// A sound streamed from its file while it plays.
class plWin32StreamingSound : public plWin32Sound {
    KV_CREATABLE(plWin32StreamingSound, 0x0084, plWin32Sound)

public:
};

#endif
