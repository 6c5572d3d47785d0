/*
 * Adds one key, the physical, to the interface base and names the base's property bits for
 * physics.
 */
#ifndef KORVANE_PLSIMULATIONINTERFACE_H
#define KORVANE_PLSIMULATIONINTERFACE_H

#include "Objects/Scene/plObjInterface.h"
#include "Objects/plFieldIO.h"

/// The interface through which a scene object takes part in physics: its
/// physical, with fourteen property bits.
class plSimulationInterface : public plObjInterface {
    KV_CREATABLE(plSimulationInterface, 0x001C, plObjInterface)
    KV_FIELD_OVERRIDES

public:
    // Positions in fProps, not masks: kWarp is bit 3 and kAvAnimPushable bit 13. Inserting a name
    // in the middle would shift the meaning of bits already saved.
    enum Props {
        kDisable = 0,
        kWeightless,
        kPinned,
        kWarp,
        kUpright,
        kPassive,
        kRotationForces,
        kCameraAvoidObject,
        kPhysAnim,
        kStartInactive,
        kNoSynchronize,
        kSuppressed,
        kNoOwnershipChange,
        kAvAnimPushable,
    };

    plKey getPhysical() const { return fPhysical; }
    void setPhysical(plKey physical) { fPhysical = std::move(physical); }

    template <class V> void visitFields(V& v) { v("Physical", fPhysical); }

private:
    plKey fPhysical;
};

#endif
