#ifndef KORVANE_PLMULTIMODIFIER_H
#define KORVANE_PLMULTIMODIFIER_H

#include "Objects/Modifier/plModifier.h"
#include "Objects/plFieldIO.h"

/// Base of the modifiers attached to several scene objects (its targets),
/// with the modifier's flag bits. Abstract.
class plMultiModifier : public plModifier {
    KV_CREATABLE(plMultiModifier, 0x0027, plModifier)
    KV_FIELD_OVERRIDES

public:
    size_t getTargetsCount() const override { return fTargets.size(); }
    plKey getTarget(size_t idx) const override
    {
        return idx < fTargets.size() ? fTargets[idx] : plKey();
    }
    void clearTargets() { fTargets.clear(); }
    void addTarget(plKey target) { fTargets.push_back(target); }

    hsBitVector fModFlags;
    std::vector<plKey> fTargets;

    template <class V> void visitFields(V& v)
    {
        v("Flags", fModFlags);
        v("Targets", fTargets);
    }
};

#endif
