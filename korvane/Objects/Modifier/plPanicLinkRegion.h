#ifndef KORVANE_PLPANICLINKREGION_H
#define KORVANE_PLPANICLINKREGION_H

#include "Objects/Modifier/plCollisionDetector.h"
#include "Objects/plFieldIO.h"

/// A region that links the avatar out of the age when it falls into it.
class plPanicLinkRegion : public plCollisionDetector {
    KV_CREATABLE(plPanicLinkRegion, 0x00FC, plCollisionDetector)
    KV_FIELD_OVERRIDES

public:
    bool fPlayLinkOutAnim = true;

    template <class V> void visitFields(V& v) { v("PlayLinkOutAnim", fPlayLinkOutAnim); }
};

#endif
