#ifndef KORVANE_PFGUIDRAGBARCTRL_H
#define KORVANE_PFGUIDRAGBARCTRL_H

#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/plFieldIO.h"

/// A bar that drags its dialog around; no fields of its own.
class pfGUIDragBarCtrl : public pfGUIControlMod {
    KV_CREATABLE(pfGUIDragBarCtrl, 0x00B9, pfGUIControlMod)

public:
};

#endif
