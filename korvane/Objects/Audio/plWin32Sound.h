#ifndef KORVANE_PLWIN32SOUND_H
#define KORVANE_PLWIN32SOUND_H

#include "Objects/Audio/plSound.h"
#include "Objects/plFieldIO.h"

/// A sound played by the Windows sound system, on one channel when it is
/// stereo data split in two.
class plWin32Sound : public plSound {
    KV_CREATABLE(plWin32Sound, 0x0049, plSound)
    KV_FIELD_OVERRIDES

public:
    enum Channel : uint8_t { kLeftChannel = 0, kRightChannel = 1 };

    uint8_t fChannel = kLeftChannel;

    template <class V> void visitFields(V& v) { v("Channel", fChannel); }
};

#endif
