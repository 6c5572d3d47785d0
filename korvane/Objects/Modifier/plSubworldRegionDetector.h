#ifndef KORVANE_PLSUBWORLDREGIONDETECTOR_H
#define KORVANE_PLSUBWORLDREGIONDETECTOR_H

#include "Objects/Modifier/plCollisionDetector.h"
#include "Objects/plFieldIO.h"

/// A region that moves the avatar into a subworld (or out of it on exit).
class plSubworldRegionDetector : public plCollisionDetector {
    KV_CREATABLE(plSubworldRegionDetector, 0x00F3, plCollisionDetector)
    KV_FIELD_OVERRIDES

public:
    plKey getSubworld() const { return fSub; }
    void setSubworld(plKey key) { fSub = key; }

    bool fOnExit = false;

    template <class V> void visitFields(V& v)
    {
        v("OnExit", fOnExit);
        v("Subworld", fSub);
    }

private:
    plKey fSub;
};

#endif
