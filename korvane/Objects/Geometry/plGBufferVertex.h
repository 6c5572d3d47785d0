#ifndef KORVANE_PLGBUFFERVERTEX_H
#define KORVANE_PLGBUFFERVERTEX_H

#include "Math/hsVector3.h"

#include <cstdint>

/// One vertex of a buffer group: position, normal, colour (ARGB: alpha in
/// bits 24-31, red 16-23, green 8-15, blue 0-7) and up to ten UVW sets,
/// channel 0 first. How many UVW sets are stored is the group's.
struct plGBufferVertex {
    enum { kMaxUVWs = 10 };

    hsVector3 fPos;
    hsVector3 fNormal;
    uint32_t fColor = 0xFFFFFFFF;
    hsVector3 fUVWs[kMaxUVWs];

    bool operator==(const plGBufferVertex& o) const
    {
        for (int i = 0; i < kMaxUVWs; ++i) {
            if (fUVWs[i] != o.fUVWs[i])
                return false;
        }
        return fPos == o.fPos && fNormal == o.fNormal && fColor == o.fColor;
    }
    bool operator!=(const plGBufferVertex& o) const { return !(*this == o); }
};

#endif
