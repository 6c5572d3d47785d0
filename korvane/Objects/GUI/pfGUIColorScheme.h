#ifndef KORVANE_PFGUICOLORSCHEME_H
#define KORVANE_PFGUICOLORSCHEME_H

#include "Util/hsColorRGBA.h"
#include "Util/plString.h"

#include <cstdint>

/// The colours and font of a GUI control or dialog. Not a creatable: a
/// block held by its control (or embedded in a dialog). A new scheme has
/// black on white, black on blue when selected, 10-point Times New Roman.
class pfGUIColorScheme {
public:
    enum FontFlags : uint8_t { kFontBold = 0x01, kFontItalic = 0x02, kFontShadowed = 0x04 };

    const plString& getFontFace() const { return fFontFace; }

    hsColorRGBA fForeColor { 0.0f, 0.0f, 0.0f, 1.0f };
    hsColorRGBA fBackColor { 1.0f, 1.0f, 1.0f, 1.0f };
    hsColorRGBA fSelForeColor { 0.0f, 0.0f, 0.0f, 1.0f };
    hsColorRGBA fSelBackColor { 0.0f, 0.0f, 1.0f, 1.0f };
    int32_t fTransparent = 0;
    plString fFontFace = "Times New Roman";
    uint8_t fFontSize = 10;
    uint8_t fFontFlags = 0;

    template <class V> void visitFields(V& v)
    {
        v("Transparent", fTransparent);
        v("FontFace", fFontFace);
        v("FontSize", fFontSize);
        v("FontFlags", fFontFlags);
        v("ForeColor", fForeColor);
        v("BackColor", fBackColor);
        v("SelForeColor", fSelForeColor);
        v("SelBackColor", fSelBackColor);
    }
};

#endif
