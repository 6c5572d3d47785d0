#ifndef KORVANE_PLMOULMYST5CONTROLLER_H
#define KORVANE_PLMOULMYST5CONTROLLER_H

#include "Objects/Animation/plKeyframeController.h"

/// A controller of a keyframe controller of any value width (the later engines' leaf controller).
class plMOULMyst5Controller : public plKeyframeController {
    KV_CREATABLE(plMOULMyst5Controller, 0x022B, plKeyframeController)

public:
    plMOULMyst5Controller()
        : plKeyframeController(0)
    {
    }
};

#endif
