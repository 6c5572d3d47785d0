#ifndef KORVANE_PLDRAWABLESPANS_H
#define KORVANE_PLDRAWABLESPANS_H

#include "Objects/Geometry/plDISpanIndex.h"
#include "Objects/Geometry/plGBufferGroup.h"
#include "Objects/Geometry/plIcicle.h"
#include "Objects/hsKeyedObject.h"

#include <vector>

/// Drawable geometry: buffer groups of vertices and indices, the spans
/// (icicles) cut out of them, the span-index lists that draw interfaces
/// point at, and the materials the spans use.
///
/// Every index argument is checked; one out of range throws
/// hsBadParamException. A loaded or parsed object is consistent: each span
/// lies inside its group, each of its indices names one of its own
/// vertices, and each span-index list names existing spans.
class plDrawableSpans : public hsKeyedObject {
    KV_CREATABLE(plDrawableSpans, 0x004C, hsKeyedObject)

public:
    plDrawableSpans() = default;
    plDrawableSpans(plDrawableSpans&&) = default;
    plDrawableSpans& operator=(plDrawableSpans&&) = default;

    size_t getNumSpans() const { return fSpans.size(); }
    size_t getNumDIIndices() const { return fDIIndices.size(); }
    size_t getNumBufferGroups() const { return fGroups.size(); }

    /// A copy of span-index list `idx`.
    plDISpanIndex getDIIndex(int idx) const;
    /// Span `idx`; getSpan and getIcicle are the same.
    const plIcicle& getIcicle(int idx) const;
    const plIcicle& getSpan(int idx) const { return getIcicle(idx); }
    /// Copies of a span's vertices and of its indices (three per triangle,
    /// relative to the span's first vertex, so they index getVerts).
    std::vector<plGBufferVertex> getVerts(const plSpan& span) const;
    std::vector<uint16_t> getIndices(const plIcicle& span) const;
    /// Buffer group `idx`; the low four bits of its format are the number
    /// of UVW sets per vertex.
    const plGBufferGroup& getBuffer(int idx) const;

    // Building geometry in memory.
    void clearMaterials() { fMaterials.clear(); }
    void addMaterial(plKey key) { fMaterials.push_back(std::move(key)); }
    /// Appends a span of `verts` and `indices` (relative to the span's first
    /// vertex) to the buffer group of `format`, made when there is none
    /// yet. Its bounds are computed from the vertices. Returns its index.
    /// An index outside `verts` or more UVW sets than ten throws.
    int addSpan(const std::vector<plGBufferVertex>& verts, const std::vector<uint16_t>& indices,
        uint32_t materialIdx, uint32_t format = 1, const hsMatrix44& localToWorld = hsMatrix44());
    /// Appends a span-index list; a span number out of range throws.
    int addDIIndex(const plDISpanIndex& index);

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    /// The materials, indexed by a span's material index.
    std::vector<plKey> fMaterials;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
    /// The parsed geometry is checked whole, as a read one is.
    void IPrcCheck(const pfPrcTag*) const override { IValidate(); }

private:
    /// Throws hsBadParamException unless every span and list is consistent.
    void IValidate() const;

    std::vector<plGBufferGroup> fGroups;
    std::vector<plIcicle> fSpans;
    std::vector<plDISpanIndex> fDIIndices;
};

#endif
