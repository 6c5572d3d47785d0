#ifndef KORVANE_PLOBJINTERFACE_H
#define KORVANE_PLOBJINTERFACE_H

#include "Objects/plSynchedObject.h"
#include "Util/hsBitVector.h"

/// Base of the interfaces a scene object carries (coordinates, drawing,
/// simulation, audio): the scene object that owns it and its property bits.
class plObjInterface : public plSynchedObject {
    KV_CREATABLE(plObjInterface, 0x0010, plSynchedObject)

public:
    plObjInterface() = default;
    plObjInterface(plObjInterface&&) = default;
    plObjInterface& operator=(plObjInterface&&) = default;

    plKey getOwner() const { return fOwner; }
    void setOwner(plKey owner) { fOwner = std::move(owner); }

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    hsBitVector fProps;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;

private:
    plKey fOwner;
};

#endif
