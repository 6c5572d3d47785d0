/*
 * Describes one animation stage as public fields and shows them to a visitor, each with its name.
 * A new field stays unknown to visitors until visitFields lists it.
 */
#ifndef KORVANE_PLANIMSTAGE_H
#define KORVANE_PLANIMSTAGE_H

#include "Objects/plFieldIO.h"

/// One stage of a multistage behaviour: an animation, how the avatar
/// enters and leaves it and which stage follows. Unkeyed; owned by its
/// behaviour.
class plAnimStage : public plCreatable {
    KV_CREATABLE(plAnimStage, 0x036C, plCreatable)
    KV_FIELD_OVERRIDES

public:
    enum PlayType : int32_t { kPlayNone = 0, kPlayKey, kPlayAuto };
    enum AdvanceType : int32_t { kAdvanceNone = 0, kAdvanceOnMove, kAdvanceAuto, kAdvanceOnAnyKey };
    // Single bits that can be combined in one byte: enter plus advance is 0x1 | 0x4 = 0x5.
    enum NotifyType : uint8_t {
        kNotifyEnter = 0x1,
        kNotifyLoop = 0x2,
        kNotifyAdvance = 0x4,
        kNotifyRegress = 0x8,
    };

    const plString& getAnimName() const { return fAnimName; }

    // The types are kept as plain integers, so nothing here limits them to the enum values.
    int32_t fForwardType = kPlayNone;
    int32_t fBackType = kPlayNone;
    int32_t fAdvanceType = kAdvanceNone;
    int32_t fRegressType = kAdvanceNone;
    plString fAnimName;
    uint8_t fNotify = 0;
    int32_t fLoops = 0;
    bool fDoAdvanceTo = false;
    bool fDoRegressTo = false;
    int32_t fAdvanceTo = 0;
    int32_t fRegressTo = 0;

    // The order differs from the declarations: each Do flag comes just before its target. A
    // visitor that streams the fields depends on this order.
    template <class V> void visitFields(V& v)
    {
        v("AnimName", fAnimName);
        v("ForwardType", fForwardType);
        v("BackType", fBackType);
        v("AdvanceType", fAdvanceType);
        v("RegressType", fRegressType);
        v("Notify", fNotify);
        v("Loops", fLoops);
        v("DoAdvanceTo", fDoAdvanceTo);
        v("AdvanceTo", fAdvanceTo);
        v("DoRegressTo", fDoRegressTo);
        v("RegressTo", fRegressTo);
    }
};

#endif
