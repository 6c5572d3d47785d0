#ifndef KORVANE_PFGUIMENUITEM_H
#define KORVANE_PFGUIMENUITEM_H

#include "Objects/GUI/pfGUIButtonMod.h"
#include "Objects/plFieldIO.h"

/// An item of a pop-up menu: a button with its own flags.
class pfGUIMenuItem : public pfGUIButtonMod {
    KV_CREATABLE(pfGUIMenuItem, 0x011A, pfGUIButtonMod)

public:
    enum ItemFlags { kDrawSubMenuArrow = kDerivedFlagsStart, kReportHovering };
};

#endif
