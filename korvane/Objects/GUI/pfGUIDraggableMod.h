/*
 * Adds three flags to the common control and no stored fields.
 */
#ifndef KORVANE_PFGUIDRAGGABLEMOD_H
#define KORVANE_PFGUIDRAGGABLEMOD_H

#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/plFieldIO.h"

/// A control the user drags.
class pfGUIDraggableMod : public pfGUIControlMod {
    KV_CREATABLE(pfGUIDraggableMod, 0x00A5, pfGUIControlMod)

public:
    enum DraggableFlags {
        // Bit 32 of the shared flag vector; the next two are 33 and 34.
        kReportDragging = kDerivedFlagsStart,
        kHideCursorWhileDragging,
        kAlwaysSnapBackToStart,
    };
};

#endif
