/*
 * Keeps geometry as a chain of indices: a span-index list names spans, and a span names a buffer
 * group plus a run of vertices and indices inside it. Geometry arrives through addSpan and
 * addDIIndex, from a binary stream or from PRC text, and the getters hand it back by checked
 * index. The stream and text loaders fill the lists first and leave the cross references to
 * IValidate, while the add methods check their arguments against what is already held. Spans must
 * therefore be added before the lists that name them.
 */
#include "Objects/Geometry/plDrawableSpans.h"

#include "Debug/hsExceptions.h"
#include "Objects/Geometry/plGeometryPrc.h"
#include "Objects/plKeyListIO.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/plResManager.h"
#include "Stream/hsStream.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

KV_REGISTER_CREATABLE(plDrawableSpans);

namespace {

// Shared by the index checks; long long holds both a negative int and a full uint32_t, so the
// message shows the number the caller passed.
[[noreturn]] void badIndex(const char* what, long long idx, size_t count)
{
    throw hsBadParamException(__FILE__, __LINE__,
        plString::Format("%s %lld out of range (%zu present)", what, idx, count).str());
}

} // namespace

plDISpanIndex plDrawableSpans::getDIIndex(int idx) const
{
    // Valid indices run from 0 to size minus one, so an empty list refuses even 0.
    if (idx < 0 || size_t(idx) >= fDIIndices.size())
        badIndex("DI index", idx, fDIIndices.size());
    return fDIIndices[size_t(idx)];
}

const plIcicle& plDrawableSpans::getIcicle(int idx) const
{
    if (idx < 0 || size_t(idx) >= fSpans.size())
        badIndex("Span", idx, fSpans.size());
    // The reference points into fSpans, so adding a span or loading again can leave it dangling.
    return fSpans[size_t(idx)];
}

const plGBufferGroup& plDrawableSpans::getBuffer(int idx) const
{
    if (idx < 0 || size_t(idx) >= fGroups.size())
        badIndex("Buffer group", idx, fGroups.size());
    return fGroups[size_t(idx)];
}

std::vector<plGBufferVertex> plDrawableSpans::getVerts(const plSpan& span) const
{
    // The group number is unsigned but getBuffer takes an int. Clamping to the largest int keeps a
    // number such as 0xFFFFFFFF from turning negative, and getBuffer then refuses it as out of
    // range.
    const plGBufferGroup& group = getBuffer(int(std::min<uint32_t>(span.fGroupIdx, 0x7FFFFFFF)));
    // The sum is made in 64 bits: a start of 0xFFFFFFFF and a length of 2 would wrap to 1 in 32
    // bits and pass.
    if (uint64_t(span.fVStartIdx) + span.fVLength > group.fVertices.size())
        throw hsBadParamException(
            __FILE__, __LINE__, "Span vertices lie outside their buffer group");
    auto first = group.fVertices.begin() + span.fVStartIdx;
    return std::vector<plGBufferVertex>(first, first + span.fVLength);
}

// The numbers are returned as stored, without adding fVStartIdx. For a span starting at vertex 4,
// index 0 means group vertex 4, which is element 0 of getVerts.
std::vector<uint16_t> plDrawableSpans::getIndices(const plIcicle& span) const
{
    const plGBufferGroup& group = getBuffer(int(std::min<uint32_t>(span.fGroupIdx, 0x7FFFFFFF)));
    if (uint64_t(span.fIStartIdx) + span.fILength > group.fIndices.size())
        throw hsBadParamException(
            __FILE__, __LINE__, "Span indices lie outside their buffer group");
    auto first = group.fIndices.begin() + span.fIStartIdx;
    return std::vector<uint16_t>(first, first + span.fILength);
}

// Appends to the tail of one group and records where the run landed. If the group holds 4 vertices
// and 6 indices, a new triangle gets vertex start 4, length 3, index start 6, length 3; its
// indices 0, 1, 2 are stored unchanged and mean group vertices 4 to 6.
int plDrawableSpans::addSpan(const std::vector<plGBufferVertex>& verts,
    const std::vector<uint16_t>& indices, uint32_t materialIdx, uint32_t format,
    const hsMatrix44& localToWorld)
{
    // Indices are checked against this span's own vertices, not the group's, because they are
    // relative to the span. With no vertices, a single index is enough to throw.
    for (uint16_t idx : indices) {
        if (idx >= verts.size())
            badIndex("Span vertex", idx, verts.size());
    }
    // Built before the search so that a bad format throws while fGroups is still untouched.
    plGBufferGroup checked(format); // throws for a bad format
    size_t g = 0;
    // Groups are matched on the whole format, not just the UVW count, so 0x01 and 0x11 get
    // separate groups although both carry one set.
    while (g < fGroups.size() && fGroups[g].getFormat() != format)
        ++g;
    if (g == fGroups.size())
        fGroups.push_back(checked);
    plGBufferGroup& group = fGroups[g];
    // Vertex starts and lengths are stored in 32 bits, so the group may not grow past what they
    // can express.
    if (group.fVertices.size() + verts.size() > 0xFFFFFFFFull)
        throw hsBadParamException(__FILE__, __LINE__, "Buffer group is full");

    plIcicle span;
    span.fMaterialIdx = materialIdx;
    span.fLocalToWorld = localToWorld;
    span.fGroupIdx = uint32_t(g);
    // Both starts are the buffer sizes before the insertions below; taken afterwards they would
    // point past the new data.
    span.fVStartIdx = uint32_t(group.fVertices.size());
    span.fVLength = uint32_t(verts.size());
    span.fIStartIdx = uint32_t(group.fIndices.size());
    span.fILength = uint32_t(indices.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const hsVector3& p = verts[i].fPos;
        // The first vertex seeds both corners, so the box does not depend on the default bounds
        // and is right for all-negative positions too. With no vertices the default bounds stay.
        if (i == 0) {
            span.fLocalBounds.mins = p;
            span.fLocalBounds.maxs = p;
            continue;
        }
        hsBounds3Ext& b = span.fLocalBounds;
        b.mins
            = hsVector3(std::min(b.mins.x, p.x), std::min(b.mins.y, p.y), std::min(b.mins.z, p.z));
        b.maxs
            = hsVector3(std::max(b.maxs.x, p.x), std::max(b.maxs.y, p.y), std::max(b.maxs.z, p.z));
    }
    group.fVertices.insert(group.fVertices.end(), verts.begin(), verts.end());
    group.fIndices.insert(group.fIndices.end(), indices.begin(), indices.end());
    fSpans.push_back(span);
    return int(fSpans.size() - 1);
}

int plDrawableSpans::addDIIndex(const plDISpanIndex& index)
{
    // The whole list is checked before it is stored, so a refused list leaves fDIIndices as it
    // was. An empty list is accepted.
    for (uint32_t span : index.fIndices) {
        if (span >= fSpans.size())
            badIndex("Span", span, fSpans.size());
    }
    fDIIndices.push_back(index);
    return int(fDIIndices.size() - 1);
}

// Checks run from the outside in: the group must exist before its sizes are read, and the runs
// must fit before the indices in them are read. The first fault found throws, and nothing is
// repaired.
void plDrawableSpans::IValidate() const
{
    for (size_t i = 0; i < fSpans.size(); ++i) {
        const plIcicle& span = fSpans[i];
        if (span.fGroupIdx >= fGroups.size())
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format(
                    "Span %zu names buffer group %u of %zu", i, span.fGroupIdx, fGroups.size())
                    .str());
        const plGBufferGroup& group = fGroups[span.fGroupIdx];
        if (uint64_t(span.fVStartIdx) + span.fVLength > group.fVertices.size()
            || uint64_t(span.fIStartIdx) + span.fILength > group.fIndices.size())
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format("Span %zu lies outside buffer group %u", i, span.fGroupIdx).str());
        for (uint32_t k = 0; k < span.fILength; ++k) {
            // The limit is the span's vertex count, not the group's. A span of 4 vertices may use
            // indices 0 to 3; a 4 is refused even when the group has further vertices, since those
            // lie outside the span.
            if (group.fIndices[span.fIStartIdx + k] >= span.fVLength)
                throw hsBadParamException(__FILE__, __LINE__,
                    plString::Format("Span %zu has an index past its %u vertices", i, span.fVLength)
                        .str());
        }
    }
    for (size_t i = 0; i < fDIIndices.size(); ++i) {
        for (uint32_t span : fDIIndices[i].fIndices) {
            if (span >= fSpans.size())
                throw hsBadParamException(__FILE__, __LINE__,
                    plString::Format("DI index %zu names span %u of %zu", i, span, fSpans.size())
                        .str());
        }
    }
}

// Body: the keyed body; the material keys; u32 group count and the groups
// (plGBufferGroup); u32 span count and each icicle (u32 material index,
// bounds, local-to-world, u32 group, vertex start, vertex count, index
// start, index count); u32 list count and each span-index list (u32
// flags, u32 count, u32 span numbers).
void plDrawableSpans::read(hsStream* S, plResManager* mgr)
{
    hsKeyedObject::read(S, mgr);
    plKeyListIO::readKeys(S, mgr, fMaterials, "materials");

    const uint32_t numGroups = S->readInt();
    // Twelve bytes is the smallest group: format, vertex count and index count, four bytes each,
    // with both buffers empty. Checking first keeps a damaged count from causing a huge
    // allocation.
    S->checkCount(numGroups, 12, "buffer groups");
    fGroups.assign(numGroups, plGBufferGroup());
    for (plGBufferGroup& group : fGroups)
        group.read(S);

    const uint32_t numSpans = S->readInt();
    // Spans have a fixed size of 112 bytes: material index 4, bounds 24, matrix 64, and five
    // 32-bit numbers 20. Change this sum along with the fields read below.
    S->checkCount(numSpans, 4 + 24 + 64 + 20, "spans");
    fSpans.assign(numSpans, plIcicle());
    for (plIcicle& span : fSpans) {
        span.fMaterialIdx = S->readInt();
        span.fLocalBounds.read(S);
        span.fLocalToWorld.read(S);
        span.fGroupIdx = S->readInt();
        span.fVStartIdx = S->readInt();
        span.fVLength = S->readInt();
        span.fIStartIdx = S->readInt();
        span.fILength = S->readInt();
    }

    const uint32_t numDI = S->readInt();
    // The smallest list is its flags and a zero count, 8 bytes; the span numbers are checked
    // separately once their count is known.
    S->checkCount(numDI, 8, "DI indices");
    fDIIndices.assign(numDI, plDISpanIndex());
    for (plDISpanIndex& di : fDIIndices) {
        di.fFlags = S->readInt();
        const uint32_t count = S->readInt();
        S->checkCount(count, 4, "DI span numbers");
        di.fIndices.resize(count);
        for (uint32_t& span : di.fIndices)
            span = S->readInt();
    }
    // Runs last because spans refer to groups and lists refer to spans. When it throws, the
    // previous contents have already been replaced.
    IValidate();
}

// Mirrors read field by field, with each count ahead of its elements; a change of order here needs
// the same change there.
void plDrawableSpans::write(hsStream* S, plResManager* mgr) const
{
    hsKeyedObject::write(S, mgr);
    plKeyListIO::writeKeys(S, mgr, fMaterials);
    S->writeInt(uint32_t(fGroups.size()));
    for (const plGBufferGroup& group : fGroups)
        group.write(S);
    S->writeInt(uint32_t(fSpans.size()));
    for (const plIcicle& span : fSpans) {
        S->writeInt(span.fMaterialIdx);
        span.fLocalBounds.write(S);
        span.fLocalToWorld.write(S);
        S->writeInt(span.fGroupIdx);
        S->writeInt(span.fVStartIdx);
        S->writeInt(span.fVLength);
        S->writeInt(span.fIStartIdx);
        S->writeInt(span.fILength);
    }
    S->writeInt(uint32_t(fDIIndices.size()));
    for (const plDISpanIndex& di : fDIIndices) {
        S->writeInt(di.fFlags);
        S->writeInt(uint32_t(di.fIndices.size()));
        for (uint32_t span : di.fIndices)
            S->writeInt(span);
    }
}

void plDrawableSpans::IPrcWrite(pfPrcHelper* prc) const
{
    hsKeyedObject::IPrcWrite(prc);
    plKeyListIO::prcWriteKeys(prc, "Materials", fMaterials);
    // Leaving out vertex data empties the group elements down to their format. The spans below are
    // still written with their full ranges, which then refer to data absent from the text.
    const bool withData = !prc->isExcluded(pfPrcHelper::kExcludeVertexData);
    prc->writeSimpleTag("BufferGroups");
    if (!withData)
        prc->writeComment("Vertex data excluded");
    for (const plGBufferGroup& group : fGroups)
        group.prcWrite(prc, withData);
    prc->closeTag();

    prc->writeSimpleTag("Spans");
    for (const plIcicle& span : fSpans) {
        prc->startTag("plIcicle");
        prc->writeParam("MaterialIdx", span.fMaterialIdx);
        prc->writeParam("GroupIdx", span.fGroupIdx);
        prc->writeParam("VStartIdx", span.fVStartIdx);
        prc->writeParam("VLength", span.fVLength);
        prc->writeParam("IStartIdx", span.fIStartIdx);
        prc->writeParam("ILength", span.fILength);
        prc->endTag();
        prc->startTag("LocalBounds");
        // Passes the address of x as an array of three floats, which relies on x, y and z lying
        // next to each other in hsVector3.
        plGeometryPrc::writeFloats(prc, "Mins", &span.fLocalBounds.mins.x, 3);
        plGeometryPrc::writeFloats(prc, "Maxs", &span.fLocalBounds.maxs.x, 3);
        prc->endTag(true);
        plGeometryPrc::writeMatrix(prc, "LocalToWorld", span.fLocalToWorld);
        prc->closeTag();
    }
    prc->closeTag();

    prc->writeSimpleTag("DIIndices");
    for (const plDISpanIndex& di : fDIIndices) {
        prc->startTag("plDISpanIndex");
        prc->writeParamHex("Flags", di.fFlags, 8);
        plString text;
        // The separator goes before each number but the first, so spans 3 and 7 give "3 7" and an
        // empty list gives no text.
        for (size_t i = 0; i < di.fIndices.size(); ++i)
            text += plString::Format(i == 0 ? "%u" : " %u", di.fIndices[i]);
        prc->writeParam("Spans", text);
        prc->endTag(true);
    }
    prc->closeTag();
}

namespace {

// Reads the attribute in a wider type first, so that 0x100000000 is reported instead of being cut
// down to 0.
uint32_t parseU32(const pfPrcTag* tag, const char* name)
{
    const unsigned long long value = tag->getParamUint(name);
    if (value > 0xFFFFFFFFull)
        tag->fail(plString::Format("%s out of range", name));
    return uint32_t(value);
}

} // namespace

// Handles one child element by name and replaces the matching list, so a repeated element
// overrides the earlier one. References between the lists are not checked here, as the elements
// may come in another order; IPrcCheck does that through IValidate.
void plDrawableSpans::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    const plString& name = tag->getName();
    if (name == "Materials") {
        fMaterials = plKeyListIO::prcParseKeys(tag, mgr);
    } else if (name == "BufferGroups") {
        fGroups.clear();
        for (const auto& child : tag->getChildren()) {
            plGBufferGroup group;
            group.prcParse(child.get());
            fGroups.push_back(std::move(group));
        }
    } else if (name == "Spans") {
        fSpans.clear();
        for (const auto& child : tag->getChildren()) {
            if (child->getName() != "plIcicle")
                child->fail("Expected a plIcicle element");
            // Bounds and matrix keep their defaults when their child elements are absent; the six
            // numbers are read from attributes.
            plIcicle span;
            span.fMaterialIdx = parseU32(child.get(), "MaterialIdx");
            span.fGroupIdx = parseU32(child.get(), "GroupIdx");
            span.fVStartIdx = parseU32(child.get(), "VStartIdx");
            span.fVLength = parseU32(child.get(), "VLength");
            span.fIStartIdx = parseU32(child.get(), "IStartIdx");
            span.fILength = parseU32(child.get(), "ILength");
            for (const auto& part : child->getChildren()) {
                if (part->getName() == "LocalBounds") {
                    plGeometryPrc::parseFloats(part.get(), "Mins", &span.fLocalBounds.mins.x, 3);
                    plGeometryPrc::parseFloats(part.get(), "Maxs", &span.fLocalBounds.maxs.x, 3);
                } else if (part->getName() == "LocalToWorld") {
                    span.fLocalToWorld = plGeometryPrc::parseMatrix(part.get());
                } else {
                    part->fail(
                        plString::Format("unexpected <%s> in plIcicle", part->getName().c_str()));
                }
            }
            fSpans.push_back(span);
        }
    } else if (name == "DIIndices") {
        fDIIndices.clear();
        for (const auto& child : tag->getChildren()) {
            if (child->getName() != "plDISpanIndex")
                child->fail("Expected a plDISpanIndex element");
            plDISpanIndex di;
            di.fFlags = parseU32(child.get(), "Flags");
            const std::string text = child->getParam("Spans", "").str();
            const char* at = text.c_str();
            for (;;) {
                while (*at == ' ')
                    ++at;
                if (*at == '\0')
                    break;
                char* end = nullptr;
                const unsigned long long value = std::strtoull(at, &end, 10);
                // No progress means the text is not a number: "12x" yields 12, then stops at the
                // x. The minus sign needs its own test because strtoull accepts it and wraps the
                // value. A number too big for strtoull comes back as its maximum and fails the
                // range test.
                if (end == at || *at == '-' || value > 0xFFFFFFFFull)
                    child->fail("Spans must be span numbers");
                di.fIndices.push_back(uint32_t(value));
                at = end;
            }
            fDIIndices.push_back(std::move(di));
        }
    } else {
        // Names not known here belong to the base class.
        hsKeyedObject::IPrcParse(tag, mgr);
    }
}
