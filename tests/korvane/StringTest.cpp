/*
 * Checks how plString splits, converts, parses and compares text, and how the wide-character
 * helpers treat null. Most cases sit on an edge: a separator that is missing or repeated, half a
 * surrogate pair, text that is no number.
 */
#include "Util/plString.h"

#include <gtest/gtest.h>

TEST(plString, SplitsWhereTheCharacterIsMissing)
{
    plString name("readme");
    // Without the separator the whole name counts as the part before it, and the part after is
    // empty.
    EXPECT_EQ(name.afterLast('.'), plString(""));
    EXPECT_EQ(name.beforeLast('.'), plString("readme"));
    EXPECT_EQ(name.beforeFirst(':'), plString("readme"));
    EXPECT_EQ(name.afterFirst(':'), plString(""));
    plString path("dat/City.age.bak");
    EXPECT_EQ(path.afterLast('.'), plString("bak"));
    EXPECT_EQ(path.beforeLast('.'), plString("dat/City.age"));
    EXPECT_EQ(path.beforeFirst('.'), plString("dat/City"));
}

TEST(plString, ConvertsUtf16BothWays)
{
    // Includes a character outside the basic plane (a surrogate pair).
    plString text("Ahnonay \xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9f");
    std::u16string wide = text.wstr();
    // Seven letters, three spaces and two accented or currency characters take one unit each, and
    // the last character takes two: 14 units, but 13 characters.
    EXPECT_EQ(wide.size(), 14u);
    EXPECT_EQ(plString::FromUtf16(wide.c_str()), text);
    EXPECT_EQ(plString::FromUtf16(wide.c_str(), 7), plString("Ahnonay"));
    EXPECT_EQ(text.charCount(), 13u);
    // Half a surrogate pair becomes U+FFFD, EF BF BD in UTF-8, and the conversion goes on with the
    // x.
    const pl_wchar_t lone[] = { 0xD800, u'x', 0 };
    EXPECT_EQ(plString::FromUtf16(lone), plString("\xef\xbf\xbdx"));
}

TEST(plString, NumbersAndCase)
{
    // Base 0 takes the base from the prefix, so 0x1f is read as hexadecimal.
    EXPECT_EQ(plString("0x1f").toInt(0), 31);
    EXPECT_EQ(plString("-12").toInt(0), -12);
    EXPECT_EQ(plString("ff").toUint(16), 255u);
    EXPECT_EQ(plString("junk").toInt(0), 0);
    EXPECT_EQ(plString("Test@GameTap.COM").toLower(), plString("test@gametap.com"));
    EXPECT_EQ(plString("\xc3\x89").toLower(), plString("\xc3\x89")); // ASCII only
    EXPECT_TRUE(plString("page.PRC").endsWith(".prc", true));
    EXPECT_FALSE(plString("page.PRC").endsWith(".prc", false));
    EXPECT_EQ(plString("a@b").find("@"), 1);
    EXPECT_EQ(plString("ab").find("@"), -1);
    EXPECT_EQ(plString::Format("%08x%s", 0xbeefu, "!"), plString("0000beef!"));
}

TEST(plString, WideHelpersTreatNullAsEmpty)
{
    EXPECT_EQ(plwcslen(nullptr), 0u);
    // Null still yields an allocated, terminated string, so the caller frees it like any other
    // copy.
    pl_wchar_t* copy = plwcsdup(nullptr);
    EXPECT_EQ(copy[0], 0);
    delete[] copy;
    const pl_wchar_t text[] = { u'h', u'i', 0 };
    copy = plwcsdup(text);
    EXPECT_EQ(plwcslen(copy), 2u);
    delete[] copy;
}
