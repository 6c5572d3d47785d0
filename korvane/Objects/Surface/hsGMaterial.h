/*
 * Describes a material as a flag word and two lists of layer keys. visitFields names the three
 * members once, and the binary and text methods all go through it.
 */
#ifndef KORVANE_HSGMATERIAL_H
#define KORVANE_HSGMATERIAL_H

#include "Objects/plSynchedObject.h"

#include <vector>

/// A material: its layers in drawing order, the piggy-back layers drawn
/// on top, and the composition flags.
class hsGMaterial : public plSynchedObject {
    KV_CREATABLE(hsGMaterial, 0x0007, plSynchedObject)

public:
    // A mask, not a bit position: 0x20 is bit 5.
    enum CompFlags : uint32_t { kCompTwoSided = 0x20 };

    hsGMaterial() = default;
    hsGMaterial(hsGMaterial&&) = default;
    hsGMaterial& operator=(hsGMaterial&&) = default;

    void clearLayers() { fLayers.clear(); }
    void addLayer(plKey key) { fLayers.push_back(std::move(key)); }
    void clearPiggyBacks() { fPiggyBacks.clear(); }
    void addPiggyBack(plKey key) { fPiggyBacks.push_back(std::move(key)); }
    /// The first layer, or an empty key.
    plKey getLayer(size_t i) const { return i < fLayers.size() ? fLayers[i] : plKey(); }

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    template <class V> void visitFields(V& v)
    {
        // The order of these calls is the order in which a visitor meets the fields, so changing
        // it changes the saved layout.
        v("CompFlags", fCompFlags);
        v("Layers", fLayers);
        v("PiggyBacks", fPiggyBacks);
    }

    // A plain word rather than the enum type, so it can also hold bits that CompFlags does not
    // name.
    uint32_t fCompFlags = 0;
    std::vector<plKey> fLayers;
    std::vector<plKey> fPiggyBacks;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
};

#endif
