#ifndef KORVANE_PLGBUFFERGROUP_H
#define KORVANE_PLGBUFFERGROUP_H

#include "Objects/Geometry/plGBufferVertex.h"

#include <cstdint>
#include <vector>

class hsStream;
class pfPrcHelper;
class pfPrcTag;

/// A vertex buffer and its index buffer, shared by the spans that name it.
/// The low four bits of the format are the number of UVW sets each vertex
/// carries (at most ten).
class plGBufferGroup {
public:
    enum { kUVCountMask = 0x0F };

    plGBufferGroup() = default;
    explicit plGBufferGroup(uint32_t format) { setFormat(format); }

    uint32_t getFormat() const { return fFormat; }
    /// Throws hsBadParamException for more than ten UVW sets.
    void setFormat(uint32_t format);
    unsigned getNumUVs() const { return fFormat & kUVCountMask; }

    /// Body: u32 format, u32 vertex count, the vertices (position, normal,
    /// u32 colour, then the format's UVW sets), u32 index count, the u16
    /// indices. Counts are checked against the bytes left.
    void read(hsStream* S);
    void write(hsStream* S) const;
    /// <BufferGroup Format=...> with <Vertices> and <Indices>, which are
    /// left out when `withData` is false.
    void prcWrite(pfPrcHelper* prc, bool withData) const;
    void prcParse(const pfPrcTag* tag);

    std::vector<plGBufferVertex> fVertices;
    /// Indices relative to the first vertex of the span that uses them.
    std::vector<uint16_t> fIndices;

private:
    uint32_t fFormat = 0;
};

#endif
