/*
 * Checks the element layout and stream form of hsMatrix44, and how the colour types default and
 * pack.
 */
#include "Math/hsMatrix44.h"
#include "Stream/hsRAMStream.h"
#include "Util/hsColor32.h"
#include "Util/hsColorRGBA.h"

#include <gtest/gtest.h>

TEST(hsMatrix44, TranslationLivesInFloatsTwelveToFourteen)
{
    hsMatrix44 m;
    EXPECT_TRUE(m.isIdentity());
    m[12] = 10.0f;
    m[13] = -2.0f;
    m[14] = 0.5f;
    m[0] = 2.0f; // scale X
    // x = 2*1 + 10 = 12, y = 1 - 2 = -1, z = 1 + 0.5 = 1.5; multVector leaves the translation out.
    hsVector3 p = m.multPoint(hsVector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(p, hsVector3(12.0f, -1.0f, 1.5f));
    EXPECT_EQ(m.multVector(hsVector3(1.0f, 1.0f, 1.0f)), hsVector3(2.0f, 1.0f, 1.0f));
    hsRAMStream s;
    m.write(&s);
    EXPECT_EQ(s.size(), 64u);
    s.rewind();
    hsMatrix44 back;
    back.read(&s);
    EXPECT_EQ(back, m);
}

TEST(hsColor, DefaultsAndPacking)
{
    hsColorRGBA c;
    EXPECT_EQ(c, hsColorRGBA(0, 0, 0, 1));
    hsColor32 packed(0x11, 0x22, 0x33, 0x44);
    // The fourth argument, 0x44, lands in the top byte.
    EXPECT_EQ(packed.color, 0x44112233u);
    EXPECT_EQ(packed.r(), 0x11);
    EXPECT_EQ(packed.b(), 0x33);
}
