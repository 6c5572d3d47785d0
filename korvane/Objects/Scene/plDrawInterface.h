#ifndef KORVANE_PLDRAWINTERFACE_H
#define KORVANE_PLDRAWINTERFACE_H

#include "Objects/Scene/plObjInterface.h"

#include <vector>

/// How a scene object is drawn: pairs of (drawable spans, DI index into
/// those spans' span-index list) and the visibility regions it belongs to.
/// Property bit 0 (kDisable) hides the object.
class plDrawInterface : public plObjInterface {
    KV_CREATABLE(plDrawInterface, 0x0016, plObjInterface)

public:
    enum { kDisable = 0 };

    plDrawInterface() = default;
    plDrawInterface(plDrawInterface&&) = default;
    plDrawInterface& operator=(plDrawInterface&&) = default;

    size_t getNumDrawables() const { return fDrawables.size(); }
    /// The drawable spans of pair i; an out-of-range i throws
    /// hsBadParamException.
    plKey getDrawable(size_t i) const;
    /// The DI index of pair i (-1 means none); out of range throws.
    int getDrawableKey(size_t i) const;
    void clearDrawables()
    {
        fDrawables.clear();
        fDrawableKeys.clear();
    }
    void addDrawable(plKey drawable, int diIndex)
    {
        fDrawables.push_back(std::move(drawable));
        fDrawableKeys.push_back(diIndex);
    }

    void clearRegions() { fRegions.clear(); }
    void addRegion(plKey key) { fRegions.push_back(std::move(key)); }

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    std::vector<plKey> fRegions;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;

private:
    std::vector<plKey> fDrawables;
    std::vector<int> fDrawableKeys;
};

#endif
