/*
 * Checks the text that pfPrcHelper produces, from the exact layout of elements to the digits of
 * numbers. Calls follow a fixed order: startTag, then attributes, then endTag, then the contents,
 * then closeTag for each tag left open. Some tests compare against literal text or printf, others
 * read the text back with the parser or the C library and compare values. In most of them the
 * helper is put in an inner block, so it is gone before the stream is looked at.
 */
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcParser.h"
#include "Stream/hsRAMStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

std::string text(const hsRAMStream& S)
{
    return std::string(reinterpret_cast<const char*>(S.data()), S.size());
}

} // namespace

TEST(PrcWriterTest, WritesIndentedElementsAttributesAndComments)
{
    hsRAMStream S;
    {
        pfPrcHelper prc(&S);
        // Two dashes in a row are not allowed inside an XML comment, so the writer has to part
        // them with a space.
        prc.writeComment("Generator: test -- with dashes");
        prc.writeNewline();
        prc.startTag("Root");
        prc.writeParam("Name", plString("A & B <\"x\">"));
        prc.writeParam("Count", 3);
        prc.writeParam("Flag", true);
        // The last argument is the least number of digits, so 0x2A comes out as 0x002A.
        prc.writeParamHex("Bits", 0x2A, 4);
        prc.endTag();
        prc.writeSimpleTag("Empty", true);
        prc.startTag("Data");
        prc.endTag();
        const uint8_t bytes[] = { 0x00, 0xAB, 0xFF };
        prc.writeHexStream(sizeof(bytes), bytes);
        // The first closeTag ends Data and the second ends Root; "Empty" needs none because
        // writeSimpleTag was told to close it.
        prc.closeTag();
        prc.closeTag();
    }
    EXPECT_EQ(text(S),
        "<!-- Generator: test - - with dashes -->\n"
        "\n"
        "<Root Name=\"A &amp; B &lt;&quot;x&quot;&gt;\" Count=\"3\" Flag=\"True\" "
        "Bits=\"0x002A\">\n"
        "    <Empty/>\n"
        "    <Data>\n"
        "        00ABFF\n"
        "    </Data>\n"
        "</Root>\n");
}

TEST(PrcWriterTest, TextStaysWellFormedWhateverTheBytes)
{
    // Three of these are valid text and must survive; the other two hold bytes or control
    // characters that XML text cannot carry.
    const plString names[] = { "Café Straße 日本", plString("bad \xFF\xFE utf8", 12),
        plString("ctl\x01\x1F", 5), "tab\tline\nreturn\r", "--" };
    for (const plString& name : names) {
        hsRAMStream S;
        {
            pfPrcHelper prc(&S);
            prc.writeComment(name);
            prc.startTag("Tag");
            prc.writeParam("Name", name);
            // Passing true closes the element on the spot, so no closeTag follows.
            prc.endTag(true);
        }
        pfPrcParser parser;
        S.rewind();
        ASSERT_NO_THROW(parser.read(&S)) << text(S);
        plString back = parser.getRoot()->getParam("Name");
        // Tabs and line breaks survive only if they are written as character references, since XML
        // turns raw ones in an attribute into spaces. For the two bad names it is enough that the
        // replacement character, EF BF BD in UTF-8, appears.
        if (name == "Café Straße 日本" || name == "tab\tline\nreturn\r" || name == "--")
            EXPECT_EQ(back, name);
        else
            EXPECT_NE(back.find(plString("\xEF\xBF\xBD")), -1) << back.c_str();
    }
}

// Hexadecimal text is made sixteen bytes at a time where the processor
// allows it; every byte value, every length around those steps and the
// 32-byte lines must give what printf gives.
TEST(PrcWriterTest, HexTextIsPrintfsWhateverTheLength)
{
    // 167 is odd, so the first 256 entries run through each byte value once: 13, 180, 91 and so
    // on. The size must cover the longest length tried, 300.
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 167 + 13);
    for (size_t size : { 0, 1, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 256, 300 }) {
        std::string expected = "<Data>\n";
        // Each line holds up to 32 bytes, or 64 digits. A length of 33 therefore gives a second
        // line with just two digits, and a length of 0 gives no line between the tags.
        for (size_t at = 0; at < size; at += 32) {
            expected += "    ";
            for (size_t i = at; i < size && i < at + 32; ++i) {
                char digits[3];
                snprintf(digits, sizeof(digits), "%02X", data[i]);
                expected += digits;
            }
            expected += "\n";
        }
        expected += "</Data>\n";
        hsRAMStream S;
        {
            pfPrcHelper prc(&S);
            prc.startTag("Data");
            prc.endTag();
            prc.writeHexStream(size, data.data());
            prc.closeTag();
        }
        EXPECT_EQ(text(S), expected) << size << " bytes";
    }

    // The digit count is a minimum and cuts nothing off: 0xABCDEF with 2 stays whole, 0x2A with 30
    // gets 28 zeros in front, and zero with 0 still prints one digit.
    const struct {
        unsigned long long value;
        int digits;
    } params[] = { { 0, 0 }, { 0, 8 }, { 0xABCDEF, 2 }, { 0xfedcba9876543210ull, 16 }, { 0x2A, 30 },
        { 0xFFFFFFFFFFFFFFFFull, 0 } };
    for (const auto& param : params) {
        hsRAMStream S;
        {
            pfPrcHelper prc(&S);
            prc.startTag("T");
            prc.writeParamHex("V", param.value, param.digits);
            prc.endTag(true);
        }
        char expected[64];
        snprintf(expected, sizeof(expected), "<T V=\"0x%0*llX\"/>\n", param.digits, param.value);
        EXPECT_EQ(text(S), expected);
    }
}

TEST(PrcWriterTest, NumbersReadBackExactly)
{
    // These include a fraction with no exact binary form, the largest float and the smallest one
    // above zero, so a format with too few digits would fail to read back equal.
    const float floats[] = { 0.1f, 1.0f / 3.0f, -0.0f, 3.4028235e38f, 1e-45f };
    for (float f : floats) {
        plString t = pfPrcHelper::FormatFloat(f);
        EXPECT_EQ(strtof(t.c_str(), nullptr), f) << t.c_str();
    }
    const double doubles[] = { 0.1, 1.0 / 3.0, 1e300, -2.5e-310 };
    for (double d : doubles) {
        plString t = pfPrcHelper::FormatDouble(d);
        EXPECT_EQ(strtod(t.c_str(), nullptr), d) << t.c_str();
    }
}

TEST(PrcWriterTest, ExcludeFlagsAreKept)
{
    hsRAMStream S;
    pfPrcHelper prc(&S);
    EXPECT_EQ(prc.getExclude(), 0u);
    // The flags are separate bits, 1 and 2, so they can be joined in one call and asked for one at
    // a time.
    prc.exclude(pfPrcHelper::kExcludeTextureData | pfPrcHelper::kExcludeVertexData);
    EXPECT_TRUE(prc.isExcluded(pfPrcHelper::kExcludeTextureData));
    EXPECT_TRUE(prc.isExcluded(pfPrcHelper::kExcludeVertexData));
    EXPECT_EQ(unsigned(pfPrcHelper::kExcludeTextureData), 1u);
    EXPECT_EQ(unsigned(pfPrcHelper::kExcludeVertexData), 2u);
}
