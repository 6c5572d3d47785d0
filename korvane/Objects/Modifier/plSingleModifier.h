#ifndef KORVANE_PLSINGLEMODIFIER_H
#define KORVANE_PLSINGLEMODIFIER_H

#include "Objects/Modifier/plModifier.h"
#include "Objects/plFieldIO.h"

/// Base of the modifiers attached to one scene object (its target), with
/// the modifier's flag bits. Abstract.
class plSingleModifier : public plModifier {
    KV_CREATABLE(plSingleModifier, 0x001F, plModifier)
    KV_FIELD_OVERRIDES

public:
    plKey getTarget() const { return fTarget; }
    void setTarget(plKey key) { fTarget = key; }

    size_t getTargetsCount() const override { return fTarget ? 1 : 0; }
    plKey getTarget(size_t idx) const override { return idx == 0 ? fTarget : plKey(); }

    hsBitVector fModFlags;

    template <class V> void visitFields(V& v)
    {
        v("Flags", fModFlags);
        v("Target", fTarget);
    }

private:
    plKey fTarget;
};

#endif
