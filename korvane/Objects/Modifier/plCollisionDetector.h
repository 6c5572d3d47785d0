#ifndef KORVANE_PLCOLLISIONDETECTOR_H
#define KORVANE_PLCOLLISIONDETECTOR_H

#include "Objects/Modifier/plDetectorModifier.h"
#include "Objects/plFieldIO.h"

/// A detector that fires when a physical enters, leaves or bumps its
/// region.
class plCollisionDetector : public plDetectorModifier {
    KV_CREATABLE(plCollisionDetector, 0x002C, plDetectorModifier)
    KV_FIELD_OVERRIDES

public:
    enum Type : uint8_t {
        kTypeEnter = 0x01,
        kTypeExit = 0x02,
        kTypeAny = 0x04,
        kTypeUnEnter = 0x08,
        kTypeUnExit = 0x10,
        kTypeBump = 0x20,
    };

    uint8_t fType = 0;

    template <class V> void visitFields(V& v) { v("Type", fType); }
};

#endif
