/*
 * Checks how PRC text becomes a tree of tags and what happens when it cannot. Good text is read
 * from a stream and walked from the root through children and siblings, while the error cases go
 * through parseError, which turns the exception into its message. The typed attribute getters are
 * tried on good values and on values they must refuse.
 */
#include "Debug/hsExceptions.h"
#include "PRC/pfPrcParser.h"
#include "Stream/hsRAMStream.h"

#include <gtest/gtest.h>

namespace {

// An empty result means the text parsed without an exception. The tests search the result for
// expected words, so an unexpected success fails them.
std::string parseError(const std::string& text)
{
    pfPrcParser parser;
    try {
        parser.readText(text.data(), text.size());
    } catch (const hsException& e) {
        return e.what();
    }
    return std::string();
}

} // namespace

TEST(PrcParserTest, BuildsTheTreeWithLinesAttributesAndContents)
{
    const std::string text
        = "<!-- c -->\n<Root A=\"1\" B=\"x &amp; y\">\n  <Child>01 ab\n FF</Child>\n"
          "  <Child Num=\"0x10\" Neg=\"-3\" F=\"2.5\" T=\"True\"/>\n</Root>\n";
    hsRAMStream S;
    S.write(text.size(), text.data());
    S.rewind();
    pfPrcParser parser;
    EXPECT_EQ(parser.getRoot(), nullptr);
    parser.read(&S);
    const pfPrcTag* root = parser.getRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "Root");
    EXPECT_EQ(root->getLine(), 2u);
    EXPECT_EQ(root->getParam("B", ""), "x & y");
    ASSERT_EQ(root->countChildren(), 2u);
    const pfPrcTag* first = root->getFirstChild();
    // Spaces and the line break between the digits are skipped and lower case is accepted, so "01
    // ab\n FF" gives three bytes.
    EXPECT_EQ(first->getHexContents(), (std::vector<uint8_t> { 0x01, 0xAB, 0xFF }));
    const pfPrcTag* second = first->getNextSibling();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getLine(), 5u);
    EXPECT_EQ(second->getParamUint("Num"), 16u);
    EXPECT_EQ(second->getParamInt("Neg"), -3);
    EXPECT_DOUBLE_EQ(second->getParamDouble("F"), 2.5);
    EXPECT_TRUE(second->getParamBool("T"));
    // The second argument is returned when the attribute is absent; without it the getter throws,
    // as the last test shows.
    EXPECT_EQ(second->getParamInt("Missing", 42), 42);
    EXPECT_EQ(second->getNextSibling(), nullptr);
    EXPECT_EQ(root->findChild("Child"), first);
}

TEST(PrcParserTest, ErrorsNameTheLine)
{
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        { "<A>\n<B>\n</A>\n", "line 3" },
        { "<A x=1/>", "line 1" },
        { "", "line 1" },
        { "   \n  ", "line 2" },
        { "<!DOCTYPE A [<!ENTITY e \"x\">]>\n<A>&e;</A>", "document type" },
        { "<A>\xFF</A>", "line 1" },
        { std::string(300, '<'), "line 1" },
    };
    for (const Case& c : cases) {
        std::string message = parseError(c.text);
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.text << " -> " << message;
    }
    // None of the 300 elements is closed, so the text is wrong in two ways. The message has to be
    // about depth, which means the limit is applied before the end of the text is reached.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    EXPECT_NE(parseError(deep).find("nested too deeply"), std::string::npos);
}

TEST(PrcParserTest, TypedGettersRejectWhatIsNotANumber)
{
    // Each attribute fails its own getter: trailing letters after a number, a minus sign for an
    // unsigned value, a word that is no truth value, and an empty string.
    const std::string text = "<A I=\"12x\" U=\"-1\" B=\"maybe\" D=\"\"/>\n";
    pfPrcParser parser;
    parser.readText(text.data(), text.size());
    const pfPrcTag* tag = parser.getRoot();
    EXPECT_THROW(tag->getParamInt("I"), hsBadParamException);
    EXPECT_THROW(tag->getParamUint("U"), hsBadParamException);
    EXPECT_THROW(tag->getParamBool("B"), hsBadParamException);
    EXPECT_THROW(tag->getParamDouble("D"), hsBadParamException);
    try {
        tag->getParam("Nope");
        FAIL();
    } catch (const hsBadParamException& e) {
        EXPECT_NE(std::string(e.what()).find("PRC line 1"), std::string::npos);
    }
}
