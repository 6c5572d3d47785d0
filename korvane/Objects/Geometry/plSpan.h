#ifndef KORVANE_PLSPAN_H
#define KORVANE_PLSPAN_H

#include "Math/hsBounds3Ext.h"
#include "Math/hsMatrix44.h"

#include <cstdint>

/// A run of vertices in one buffer group drawn with one material: the
/// material's index in the drawable's material list, the box around the
/// stored vertices (in their own coordinates), where the span sits in the
/// world, and which vertices of which group it uses.
struct plSpan {
    uint32_t fMaterialIdx = 0;
    hsBounds3Ext fLocalBounds;
    hsMatrix44 fLocalToWorld;
    uint32_t fGroupIdx = 0;
    uint32_t fVStartIdx = 0;
    uint32_t fVLength = 0;

    virtual ~plSpan() = default;
};

#endif
