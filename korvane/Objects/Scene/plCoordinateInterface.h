/*
 * Holds a scene object's place in the hierarchy as keys and matrices. The setters change only this
 * object, so linking two objects means setting the parent on one and adding the child on the
 * other.
 */
#ifndef KORVANE_PLCOORDINATEINTERFACE_H
#define KORVANE_PLCOORDINATEINTERFACE_H

#include "Math/hsMatrix44.h"
#include "Objects/Scene/plObjInterface.h"

#include <vector>

/// Where a scene object is: its four transforms, its parent and its child
/// objects. Property bits: 0 Disable, 1 Can Ever Delay Transform,
/// 2 Delayed Transform Evaluation.
class plCoordinateInterface : public plObjInterface {
    KV_CREATABLE(plCoordinateInterface, 0x0015, plObjInterface)

public:
    // Bit positions, not masks: kDelayedTransformEval is bit 2, whose mask would be 4.
    enum { kDisable = 0, kCanEverDelayTransform = 1, kDelayedTransformEval = 2 };

    // Needed because declaring the move constructor below suppresses the implicit default one; it
    // also makes the class move-only.
    plCoordinateInterface() = default;
    plCoordinateInterface(plCoordinateInterface&&) = default;
    plCoordinateInterface& operator=(plCoordinateInterface&&) = default;

    plKey getParent() const { return fParent; }
    void setParent(plKey key) { fParent = std::move(key); }

    void clearChildren() { fChildren.clear(); }
    // Appends without looking for duplicates, so adding a key twice lists it twice.
    void addChild(plKey key) { fChildren.push_back(std::move(key)); }

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    hsMatrix44 fLocalToParent;
    hsMatrix44 fParentToLocal;
    hsMatrix44 fLocalToWorld;
    hsMatrix44 fWorldToLocal;
    std::vector<plKey> fChildren;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;

private:
    plKey fParent;
};

#endif
