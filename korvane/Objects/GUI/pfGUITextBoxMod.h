#ifndef KORVANE_PFGUITEXTBOXMOD_H
#define KORVANE_PFGUITEXTBOXMOD_H

#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/plFieldIO.h"

/// A text shown in a dialog, given directly or by its localization path.
class pfGUITextBoxMod : public pfGUIControlMod {
    KV_CREATABLE(pfGUITextBoxMod, 0x00AB, pfGUIControlMod)
    KV_FIELD_OVERRIDES

public:
    const plString& getText() const { return fText; }
    const plString& getLocalizationPath() const { return fLocalizationPath; }

    plString fText;
    plString fLocalizationPath;

    template <class V> void visitFields(V& v)
    {
        v("Text", fText);
        v("LocalizationPath", fLocalizationPath);
    }
};

#endif
