/*
 * Stores one vertex buffer and one index buffer, and moves them to and from a binary stream or PRC
 * text. The format drives both forms: its low four bits decide how many UVW sets each vertex
 * carries, so it is read and checked before the vertices. Indices are not compared with the vertex
 * count here, because they are relative to a span that only the owner knows.
 */
#include "Objects/Geometry/plGBufferGroup.h"

#include "Debug/hsExceptions.h"
#include "Objects/Geometry/plGeometryPrc.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "Stream/hsStream.h"

#include <cstdlib>
#include <string>

void plGBufferGroup::setFormat(uint32_t format)
{
    // Four bits can say up to 15, but a vertex has room for 10 sets. Format 0x1A passes with 10
    // and 0x1B is refused with 11; without this the UVW loops would run past the array. The old
    // format stays when it throws.
    if ((format & kUVCountMask) > plGBufferVertex::kMaxUVWs)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Buffer format 0x%X has %u UVW sets, more than %d", format,
                format & kUVCountMask, int(plGBufferVertex::kMaxUVWs))
                .str());
    fFormat = format;
}

void plGBufferGroup::read(hsStream* S)
{
    setFormat(S->readInt());
    const uint32_t numUVs = getNumUVs();
    const uint32_t numVerts = S->readInt();
    // A vertex takes 12 bytes of position, 12 of normal and 4 of colour, plus 12 per UVW set: 52
    // bytes for two sets.
    S->checkCount(numVerts, 28 + 12 * uint64_t(numUVs), "buffer vertices");
    fVertices.assign(numVerts, plGBufferVertex());
    for (plGBufferVertex& v : fVertices) {
        v.fPos.read(S);
        v.fNormal.read(S);
        v.fColor = S->readInt();
        // Sets beyond the format's count keep their default value, since the vertices were freshly
        // assigned.
        for (uint32_t i = 0; i < numUVs; ++i)
            v.fUVWs[i].read(S);
    }
    const uint32_t numIndices = S->readInt();
    S->checkCount(numIndices, 2, "buffer indices");
    fIndices.resize(numIndices);
    for (uint16_t& idx : fIndices)
        idx = S->readShort();
}

void plGBufferGroup::write(hsStream* S) const
{
    S->writeInt(fFormat);
    S->writeInt(uint32_t(fVertices.size()));
    for (const plGBufferVertex& v : fVertices) {
        v.fPos.write(S);
        v.fNormal.write(S);
        S->writeInt(v.fColor);
        // Only the sets the format counts are stored; values held in higher channels are dropped.
        for (unsigned i = 0; i < getNumUVs(); ++i)
            v.fUVWs[i].write(S);
    }
    S->writeInt(uint32_t(fIndices.size()));
    for (uint16_t idx : fIndices)
        S->writeShort(idx);
}

void plGBufferGroup::prcWrite(pfPrcHelper* prc, bool withData) const
{
    prc->startTag("BufferGroup");
    prc->writeParamHex("Format", fFormat, 8);
    // Without data the element is closed at once, leaving the format as its only content.
    if (!withData) {
        prc->endTag(true);
        return;
    }
    prc->endTag();
    prc->writeSimpleTag("Vertices");
    for (const plGBufferVertex& v : fVertices) {
        prc->startTag("Vertex");
        plGeometryPrc::writeFloats(prc, "Position", &v.fPos.x, 3);
        plGeometryPrc::writeFloats(prc, "Normal", &v.fNormal.x, 3);
        prc->writeParamHex("Color", v.fColor, 8);
        if (getNumUVs() != 0) {
            float uvws[3 * plGBufferVertex::kMaxUVWs];
            for (unsigned i = 0; i < getNumUVs(); ++i) {
                // Channels are laid end to end, so set 1 fills places 3 to 5 and two sets give six
                // numbers. With no sets the attribute is left out, and the parser does not ask for
                // it.
                uvws[3 * i] = v.fUVWs[i].x;
                uvws[3 * i + 1] = v.fUVWs[i].y;
                uvws[3 * i + 2] = v.fUVWs[i].z;
            }
            plGeometryPrc::writeFloats(prc, "UVWs", uvws, 3 * getNumUVs());
        }
        prc->endTag(true);
    }
    prc->closeTag();
    prc->writeSimpleTag("Indices");
    plString text;
    for (size_t i = 0; i < fIndices.size(); ++i)
        text += plString::Format(i == 0 ? "%u" : " %u", unsigned(fIndices[i]));
    if (!text.empty())
        prc->writeText(text);
    prc->closeTag();
    prc->closeTag();
}

void plGBufferGroup::prcParse(const pfPrcTag* tag)
{
    if (tag->getName() != "BufferGroup")
        tag->fail(plString::Format("expected <BufferGroup>, found <%s>", tag->getName().c_str()));
    const unsigned long long format = tag->getParamUint("Format");
    // Repeats the limit of setFormat so that the failure is reported through the tag. The 32-bit
    // test comes before the cast, which would discard the upper bits.
    if (format > 0xFFFFFFFFull || (format & kUVCountMask) > plGBufferVertex::kMaxUVWs)
        tag->fail("Format out of range");
    fFormat = uint32_t(format);
    // Cleared once, before the children are visited, so repeated Vertices or Indices elements
    // append to each other. Absent ones leave the buffer empty.
    fVertices.clear();
    fIndices.clear();
    for (const auto& child : tag->getChildren()) {
        if (child->getName() == "Vertices") {
            for (const auto& vt : child->getChildren()) {
                if (vt->getName() != "Vertex")
                    vt->fail("Expected a Vertex element");
                plGBufferVertex v;
                plGeometryPrc::parseFloats(vt.get(), "Position", &v.fPos.x, 3);
                plGeometryPrc::parseFloats(vt.get(), "Normal", &v.fNormal.x, 3);
                const unsigned long long color = vt->getParamUint("Color");
                if (color > 0xFFFFFFFFull)
                    vt->fail("Color out of range");
                v.fColor = uint32_t(color);
                if (getNumUVs() != 0) {
                    float uvws[3 * plGBufferVertex::kMaxUVWs];
                    plGeometryPrc::parseFloats(vt.get(), "UVWs", uvws, 3 * getNumUVs());
                    for (unsigned i = 0; i < getNumUVs(); ++i)
                        v.fUVWs[i] = hsVector3(uvws[3 * i], uvws[3 * i + 1], uvws[3 * i + 2]);
                }
                fVertices.push_back(v);
            }
        } else if (child->getName() == "Indices") {
            const std::string text = child->getContents().str();
            const char* at = text.c_str();
            for (;;) {
                while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r')
                    ++at;
                if (*at == '\0')
                    break;
                char* end = nullptr;
                const unsigned long value = std::strtoul(at, &end, 10);
                // The value must fit 16 bits: 65535 passes and 65536 fails. The minus sign is
                // tested apart because strtoul would accept and wrap it, and a stop without
                // progress catches text such as "5,6" at the comma.
                if (end == at || value > 0xFFFF || *at == '-')
                    child->fail("Indices must be numbers from 0 to 65535");
                fIndices.push_back(uint16_t(value));
                at = end;
            }
        } else {
            child->fail(
                plString::Format("unexpected <%s> in BufferGroup", child->getName().c_str()));
        }
    }
}
