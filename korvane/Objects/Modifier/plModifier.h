#ifndef KORVANE_PLMODIFIER_H
#define KORVANE_PLMODIFIER_H

#include "Objects/plSynchedObject.h"

/// Base of every modifier: an object that acts on the scene objects it is
/// attached to (its targets).
class plModifier : public plSynchedObject {
    KV_CREATABLE(plModifier, 0x001E, plSynchedObject)

public:
    plModifier() = default;
    plModifier(plModifier&&) = default;
    plModifier& operator=(plModifier&&) = default;

    /// The number of targets and the target at index i (an empty key past the end).
    virtual size_t getTargetsCount() const { return 0; }
    virtual plKey getTarget(size_t) const { return plKey(); }
};

#endif
