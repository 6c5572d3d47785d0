#ifndef KORVANE_PFGUICLICKMAPCTRL_H
#define KORVANE_PFGUICLICKMAPCTRL_H

#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/plFieldIO.h"

/// A control that reports where it is clicked.
class pfGUIClickMapCtrl : public pfGUIControlMod {
    KV_CREATABLE(pfGUIClickMapCtrl, 0x0062, pfGUIControlMod)

public:
    enum ClickMapFlags { kReportDragging = kDerivedFlagsStart, kReportHovering };
};

#endif
