#ifndef KORVANE_PFGUIEDITBOXMOD_H
#define KORVANE_PFGUIEDITBOXMOD_H

#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/plFieldIO.h"

/// A one-line text entry control; no fields of its own.
class pfGUIEditBoxMod : public pfGUIControlMod {
    KV_CREATABLE(pfGUIEditBoxMod, 0x00AC, pfGUIControlMod)

public:
};

#endif
