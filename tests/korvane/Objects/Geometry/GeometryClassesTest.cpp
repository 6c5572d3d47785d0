/*
 * Tests drawable spans, and the draw and coordinate interfaces that refer to them, on a small page
 * built in memory. GeometryPage fills the page, and the tests then read its geometry back, pass
 * bad indices, or send its objects through binary and PRC. The damaged inputs are made by patching
 * good output, so a case differs from valid data in one known place. Refused calls and parses must
 * leave the spans as they were.
 */
#include "ObjectRoundTrip.h"
#include "Objects/Geometry/plDrawableSpans.h"
#include "Objects/Scene/plCoordinateInterface.h"
#include "Objects/Scene/plDrawInterface.h"

namespace {

// The page and the objects put on it must use the same location, so both take it from here.
plLocation pageLocation()
{
    plLocation loc;
    loc.setSeqPrefix(6);
    loc.setPageNum(0);
    return loc;
}

// The UVWs are derived from the position, so vertices at different places differ in more than
// fPos. 1/3 has no exact float form, which makes a rounding loss in a round trip visible.
plGBufferVertex vertex(float x, float y, float z)
{
    plGBufferVertex v;
    v.fPos = hsVector3(x, y, z);
    v.fNormal = hsVector3(0.0f, -1.0f, 0.5f);
    v.fColor = 0x80FF4020;
    v.fUVWs[0] = hsVector3(x * 0.5f, y, 0.125f);
    v.fUVWs[1] = hsVector3(1.0f / 3.0f, z, -2.0f);
    return v;
}

/// A page with drawable spans of three spans in two buffer groups, and a
/// draw and a coordinate interface pointing at them.
struct GeometryPage {
    plResManager mgr;
    plDrawableSpans* spans;
    plDrawInterface* draw;
    plCoordinateInterface* coord;
    GeometryPage()
    {
        plPageInfo* page = new plPageInfo("Age", "Page");
        page->setLocation(pageLocation());
        mgr.AddPage(page);
        spans = add<plDrawableSpans>("Spans");
        // The first material slot holds the key of another drawable, since a material is kept here
        // just as a key, and the second is empty. Spans name their material by slot number, 0 or
        // 1.
        spans->addMaterial(add<plDrawableSpans>("Not a material")->getKey());
        spans->addMaterial(plKey());
        hsMatrix44 moved;
        moved.data[13] = 4.5f;
        spans->addSpan({ vertex(0, 0, 0), vertex(1, 0, 0), vertex(1, 1, -2), vertex(0, 1, 0) },
            { 0, 1, 2, 0, 2, 3 }, 0, 2, moved);
        // Format 0x10 differs from the first span's 2, so this span opens a second buffer group.
        // The third span has format 2 again and joins the first group. The format also sets the
        // UVW sets kept: two for 2, none for 0x10.
        spans->addSpan({ vertex(3, 3, 3), vertex(4, 3, 3), vertex(3, 4, 3) }, { 2, 1, 0 }, 1, 0x10);
        spans->addSpan({ vertex(5, 5, 5), vertex(6, 5, 5), vertex(5, 6, 7) }, { 0, 1, 2 }, 1, 2);
        plDISpanIndex first;
        first.fIndices = { 0, 2 };
        spans->addDIIndex(first);
        plDISpanIndex skipped;
        skipped.fFlags = plDISpanIndex::kMatrixOnly;
        skipped.fIndices = { 1 };
        spans->addDIIndex(skipped);

        draw = add<plDrawInterface>("Draw");
        draw->addDrawable(spans->getKey(), 0);
        // The same drawable is listed twice, the second time with key -1, so a negative number
        // goes through the round trip as well.
        draw->addDrawable(spans->getKey(), -1);
        draw->addRegion(spans->getKey());
        draw->fProps.set(plDrawInterface::kDisable);

        coord = add<plCoordinateInterface>("Coord");
        // The four matrices get different values, in pairs that cancel out: 1.5 with -1.5, and 2
        // with 0.5.
        coord->fLocalToWorld.data[12] = 1.5f;
        coord->fWorldToLocal.data[12] = -1.5f;
        coord->fLocalToParent.data[0] = 2.0f;
        coord->fParentToLocal.data[0] = 0.5f;
        coord->setParent(draw->getKey());
        coord->addChild(spans->getKey());
    }
    template <class T> T* add(const char* name)
    {
        T* obj = new T;
        // init gives the object its name and key, and so comes before the object is filed under
        // the page.
        obj->init(name);
        mgr.AddObject(pageLocation(), obj);
        return obj;
    }
};

TEST(DrawableSpans, SpansHandOutTheirGeometryRelativeToTheirFirstVertex)
{
    GeometryPage page;
    plDrawableSpans* spans = page.spans;
    ASSERT_EQ(spans->getNumSpans(), 3u);
    ASSERT_EQ(spans->getNumBufferGroups(), 2u);

    const plIcicle& third = spans->getSpan(2);
    EXPECT_EQ(third.fGroupIdx, 0u);
    // The third span follows the first span's four vertices in group 0, so it starts at vertex 4.
    EXPECT_EQ(third.fVStartIdx, 4u);
    EXPECT_EQ(third.fMaterialIdx, 1u);
    std::vector<plGBufferVertex> verts = spans->getVerts(third);
    ASSERT_EQ(verts.size(), third.fVLength);
    EXPECT_EQ(verts[2], vertex(5, 6, 7));
    // The indices come back as they were passed in, although the span's vertices sit at 4 to 6 in
    // the buffer.
    EXPECT_EQ(spans->getIndices(third), (std::vector<uint16_t> { 0, 1, 2 }));
    EXPECT_EQ(third.fLocalBounds.mins, hsVector3(5, 5, 5));
    // The maximum is taken per axis: 6 comes from the second vertex in x, and 6 and 7 from the
    // third in y and z.
    EXPECT_EQ(third.fLocalBounds.maxs, hsVector3(6, 6, 7));

    const plIcicle& first = spans->getIcicle(0);
    // The -2 comes from the vertex (1, 1, -2). The 4.5 in the span's matrix does not enter the
    // local bounds.
    EXPECT_EQ(first.fLocalBounds.mins, hsVector3(0, 0, -2));
    EXPECT_EQ(first.fLocalToWorld.data[13], 4.5f);
    EXPECT_EQ(spans->getIndices(first).size(), 6u);
    EXPECT_EQ(spans->getBuffer(int(first.fGroupIdx)).getNumUVs(), 2u);
    EXPECT_EQ(spans->getBuffer(int(spans->getSpan(1).fGroupIdx)).getNumUVs(), 0u);

    plDISpanIndex di = spans->getDIIndex(1);
    EXPECT_EQ(di.fFlags, 1u);
    EXPECT_EQ(di.fIndices, std::vector<uint32_t> { 1 });
}

TEST(DrawableSpans, OutOfRangeIndicesThrow)
{
    GeometryPage page;
    plDrawableSpans* spans = page.spans;
    EXPECT_THROW(spans->getDIIndex(2), hsBadParamException);
    EXPECT_THROW(spans->getDIIndex(-1), hsBadParamException);
    EXPECT_THROW(spans->getSpan(3), hsBadParamException);
    EXPECT_THROW(spans->getIcicle(-5), hsBadParamException);
    EXPECT_THROW(spans->getBuffer(2), hsBadParamException);
    plIcicle foreign;
    foreign.fGroupIdx = 0;
    // Group 0 holds 4 + 3 = 7 vertices. A span of 3 starting at 5 would need 8.
    foreign.fVStartIdx = 5;
    foreign.fVLength = 3;
    EXPECT_THROW(spans->getVerts(foreign), hsBadParamException);
    foreign.fGroupIdx = 9;
    EXPECT_THROW(spans->getIndices(foreign), hsBadParamException);

    // With one vertex, index 1 points outside the span.
    EXPECT_THROW(spans->addSpan({ vertex(0, 0, 0) }, { 0, 1, 0 }, 0), hsBadParamException);
    // Format 11 asks for one UVW set more than the ten allowed.
    EXPECT_THROW(spans->addSpan({ vertex(0, 0, 0) }, {}, 0, 11), hsBadParamException);
    plDISpanIndex bad;
    // The spans are numbered 0 to 2, so a list naming 3 is refused.
    bad.fIndices = { 3 };
    EXPECT_THROW(spans->addDIIndex(bad), hsBadParamException);
    // The refused additions left nothing behind: still three spans and two lists.
    EXPECT_EQ(spans->getNumSpans(), 3u);
    EXPECT_EQ(spans->getNumDIIndices(), 2u);

    EXPECT_THROW(page.draw->getDrawable(2), hsBadParamException);
    EXPECT_THROW(page.draw->getDrawableKey(2), hsBadParamException);
}

TEST(DrawableSpans, BodiesAndPrcRoundTripAndTruncationsFail)
{
    GeometryPage page;
    for (const plCreatable* obj : std::vector<const plCreatable*> {
             page.spans, page.draw, page.coord, page.add<plDrawableSpans>("Empty") }) {
        kvtest::expectRoundTrips(obj, page.mgr);
        kvtest::expectTruncationsFail(obj, page.mgr);
    }
    EXPECT_EQ(page.draw->getDrawableKey(1), -1);
    EXPECT_EQ(page.coord->getParent(), page.draw->getKey());
}

TEST(DrawableSpans, PrcCanLeaveOutVertexData)
{
    GeometryPage page;
    hsRAMStream S;
    {
        // The helper has its own block so that it is finished with S before the text is taken, as
        // in prcOf.
        pfPrcHelper prc(&S);
        prc.exclude(pfPrcHelper::kExcludeVertexData);
        page.spans->prcWrite(&prc);
    }
    std::string text(reinterpret_cast<const char*>(S.data()), S.size());
    EXPECT_EQ(text.find("<Vertex "), std::string::npos) << text;
    EXPECT_EQ(text.find("<Indices"), std::string::npos) << text;
    EXPECT_NE(text.find("<plIcicle"), std::string::npos) << text;
    // Without the exclusion the same spans do write vertices, so their absence above comes from
    // the flag.
    EXPECT_NE(kvtest::prcOf(page.spans).find("<Vertex "), std::string::npos);

    // Text without the vertices cannot stand in for them: the parse fails
    // and the geometry stays.
    kvtest::expectParseFails(page.spans, text, page.mgr, "outside buffer group");
}

// Bodies that read but do not hold together, made by patching a good body.
TEST(DrawableSpans, CorruptBodiesAreRefused)
{
    GeometryPage page;
    plDrawableSpans spans;
    spans.init("Small");
    spans.addSpan({ vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0) }, { 0, 1, 2 }, 0, 1);
    plDISpanIndex di;
    di.fIndices = { 0 };
    spans.addDIIndex(di);
    const std::vector<uint8_t> good = kvtest::bodyOf(&spans, page.mgr);

    // Offsets from the end of the body: the DI lists are a count, then the
    // one list's flags, count and span number; before them the span's index
    // count, index start, vertex count, vertex start and group.
    auto patched = [&](size_t fromEnd, uint32_t value) {
        // The value replaces four bytes in little-endian order. Writing 2 at 28 from the end puts
        // 02 00 00 00 there and lowers the vertex count from 3 to 2, while index 2 is still in
        // use.
        std::vector<uint8_t> body = good;
        const size_t at = body.size() - fromEnd;
        for (int i = 0; i < 4; ++i)
            body[at + i] = uint8_t(value >> (8 * i));
        return body;
    };
    struct Case {
        size_t fromEnd;
        uint32_t value;
        const char* needle;
    } cases[] = {
        { 4, 1, "names span 1" }, // DI span number
        { 16, 0xFFFFFFFF, "DI indices" }, // DI list count
        { 20, 4, "outside buffer group" }, // index count past the group
        { 28, 2, "index past" }, // vertex count 2: index 2 is outside
        { 32, 1, "outside buffer group" }, // vertex start
        { 36, 7, "buffer group 7" }, // group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needle);
        kvtest::expectReadFails(
            plDrawableSpans::kClassIndex, patched(c.fromEnd, c.value), page.mgr, c.needle);
    }

    // A vertex count far past the bytes left is refused before allocating,
    // as is a format with more than ten UVW sets.
    plDrawableSpans empty;
    std::vector<uint8_t> head = kvtest::bodyOf(&empty, page.mgr);
    // The body now ends with the group count, which both variants drop and replace with a count of
    // 1 and their own group.
    head.resize(head.size() - 8); // drop the span and DI counts
    std::vector<uint8_t> many = head, wide = head;
    kvtest::Bytes tail;
    tail.u32(1).u32(1).u32(0x7FFFFFFF).zeros(8);
    many.erase(many.end() - 4, many.end()); // drop the group count
    many.insert(many.end(), tail.data.begin(), tail.data.end());
    kvtest::expectReadFails(plDrawableSpans::kClassIndex, many, page.mgr, "buffer vertices");
    kvtest::Bytes wideTail;
    // The format 0x0B means 11 UVW sets. The zeros after it keep the body from simply running out
    // of bytes first.
    wideTail.u32(1).u32(0x0B).u32(0).u32(0).u32(0).u32(0).zeros(8);
    wide.erase(wide.end() - 4, wide.end());
    wide.insert(wide.end(), wideTail.data.begin(), wideTail.data.end());
    kvtest::expectReadFails(plDrawableSpans::kClassIndex, wide, page.mgr, "UVW sets");
}

TEST(DrawableSpans, BadPrcIsRefusedWholeAndLeavesTheObject)
{
    GeometryPage page;
    const std::string good = kvtest::prcOf(page.spans);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        // An ASSERT cannot be used in a lambda that returns a value. If the text is not found,
        // good text is returned and the parse that should fail reports it too.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    };
    struct Case {
        const char* from;
        const char* to;
        const char* needle;
    } cases[] = {
        { "Spans=\"0 2\"", "Spans=\"0 7\"", "names span 7" },
        { "Spans=\"0 2\"", "Spans=\"0 x\"", "span numbers" },
        { "<Indices>", "<Indices>9 ", "index past" },
        { "<Indices>", "<Indices>70000 ", "0 to 65535" },
        { "GroupIdx=\"0\"", "GroupIdx=\"5\"", "buffer group 5" },
        { "Format=\"0x00000002\"", "Format=\"0x0000000C\"", "Format out of range" },
        { "<LocalBounds", "<Bogus/><LocalBounds", "unexpected <Bogus>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needle);
        // Each replacement starts again from the good text and changes its first match. That is
        // enough, since one bad value must make the whole parse fail.
        kvtest::expectParseFails(page.spans, replaced(c.from, c.to), page.mgr, c.needle);
    }
    EXPECT_EQ(page.spans->getKey()->getName(), plString("Spans"));
}

} // namespace
