#ifndef KORVANE_PLPICKINGDETECTOR_H
#define KORVANE_PLPICKINGDETECTOR_H

#include "Objects/Modifier/plDetectorModifier.h"
#include "Objects/plFieldIO.h"

/// A detector that fires when its object is clicked.
class plPickingDetector : public plDetectorModifier {
    KV_CREATABLE(plPickingDetector, 0x002B, plDetectorModifier)

public:
};

#endif
