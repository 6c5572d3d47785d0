/*
 * Describes a menu skin as one texture key, two margins and a table of rectangles indexed by
 * Element. For loading and saving, visitFields breaks each rectangle into four separately named
 * numbers, so the field helpers only meet plain values and a key.
 */
#ifndef KORVANE_PFGUISKIN_H
#define KORVANE_PFGUISKIN_H

#include "Objects/hsKeyedObject.h"
#include "Objects/plFieldIO.h"

/// The look of pop-up menus: a texture and the rectangles of its 14
/// elements in that texture, with the item margin and the border.
class pfGUISkin : public hsKeyedObject {
    KV_CREATABLE(pfGUISkin, 0x00C6, hsKeyedObject)
    KV_FIELD_OVERRIDES

public:
    enum Element {
        kUpperLeft,
        kTopSpan,
        kUpperRight,
        kRightSpan,
        kLowerRight,
        kBottomSpan,
        kLowerLeft,
        kLeftSpan,
        kMiddleFill,
        kSelectedFill,
        kSubMenuArrow,
        kSelectedSubMenuArrow,
        kTreeButtonClosed,
        kTreeButtonOpen,
        // Must stay last: its value, 14, sizes both fElements and the name table.
        kNumElements
    };

    struct pfSRect {
        uint16_t fX = 0, fY = 0, fWidth = 0, fHeight = 0;
    };

    plKey getTexture() const { return fTexture; }
    void setTexture(plKey texture) { fTexture = texture; }

    pfSRect fElements[kNumElements];
    uint16_t fItemMargin = 0;
    uint16_t fBorderMargin = 0;

    template <class V> void visitFields(V& v)
    {
        // Rows must be in Element order, because the loop pairs row i with fElements[i]. Adjacent
        // literals join, so the TopSpan row holds TopSpanX, TopSpanY, TopSpanWidth and
        // TopSpanHeight.
        static const char* const names[kNumElements][4] = {
#define KV_SKIN_RECT(N) { N "X", N "Y", N "Width", N "Height" }
            KV_SKIN_RECT("UpperLeft"),
            KV_SKIN_RECT("TopSpan"),
            KV_SKIN_RECT("UpperRight"),
            KV_SKIN_RECT("RightSpan"),
            KV_SKIN_RECT("LowerRight"),
            KV_SKIN_RECT("BottomSpan"),
            KV_SKIN_RECT("LowerLeft"),
            KV_SKIN_RECT("LeftSpan"),
            KV_SKIN_RECT("MiddleFill"),
            KV_SKIN_RECT("SelectedFill"),
            KV_SKIN_RECT("SubMenuArrow"),
            KV_SKIN_RECT("SelectedSubMenuArrow"),
            KV_SKIN_RECT("TreeButtonClosed"),
            KV_SKIN_RECT("TreeButtonOpen"),
#undef KV_SKIN_RECT
        };
        v("ItemMargin", fItemMargin);
        v("BorderMargin", fBorderMargin);
        // Makes 14 * 4 = 56 visits after the two margins; fX of kTopSpan, element 1, is thus the
        // seventh value visited.
        for (int i = 0; i < kNumElements; ++i) {
            v(names[i][0], fElements[i].fX);
            v(names[i][1], fElements[i].fY);
            v(names[i][2], fElements[i].fWidth);
            v(names[i][3], fElements[i].fHeight);
        }
        v("Texture", fTexture);
    }

private:
    plKey fTexture;
};

#endif
