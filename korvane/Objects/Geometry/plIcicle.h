#ifndef KORVANE_PLICICLE_H
#define KORVANE_PLICICLE_H

#include "Objects/Geometry/plSpan.h"

/// A span drawn as triangles: it adds its run of the group's index buffer,
/// three indices per triangle, each relative to the span's first vertex.
struct plIcicle : public plSpan {
    uint32_t fIStartIdx = 0;
    uint32_t fILength = 0;
};

#endif
