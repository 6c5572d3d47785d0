/*
 * Adds list flags to the common control, and the key of a scroll control, which is the only field
 * visited for loading and saving.
 */
#ifndef KORVANE_PFGUILISTBOXMOD_H
#define KORVANE_PFGUILISTBOXMOD_H

#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/plFieldIO.h"

/// A list of items, scrolled by an up/down pair.
class pfGUIListBoxMod : public pfGUIControlMod {
    KV_CREATABLE(pfGUIListBoxMod, 0x00AA, pfGUIControlMod)
    KV_FIELD_OVERRIDES

public:
    enum ListFlags {
        // Bit 32 of the shared flag vector; the rest follow in order up to kForbidNoSelection at
        // 41, so new flags belong at the end.
        kSingleSelect = kDerivedFlagsStart,
        kDragAndDropCapable,
        kDisableSelection,
        kDisableKeyActions,
        kAllowMultipleElementsPerRow,
        kScrollLeftToRight,
        kAllowMousePassThrough,
        kGrowLeavesAndProcessOxygen,
        kHandsOffMultiSelect,
        kForbidNoSelection,
    };

    plKey getScrollCtrl() const { return fScrollCtrl; }
    void setScrollCtrl(plKey key) { fScrollCtrl = key; }

    template <class V> void visitFields(V& v) { v("ScrollCtrl", fScrollCtrl); }

private:
    plKey fScrollCtrl;
};

#endif
