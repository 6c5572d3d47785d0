// The P2F font form: a font survives writing and reading, and damaged forms
// are refused without huge allocations.

#include "Debug/hsExceptions.h"
#include "Objects/Font/plFont.h"
#include "Stream/hsRAMStream.h"

#include <gtest/gtest.h>

namespace {
plFont sampleFont()
{
    plFont font;
    font.setName("Sans");
    font.setSize(12);
    font.setFlags(3);
    font.setFirstChar(32);
    // 4 by 6 pixels at 8 bits take 24 bytes, which the bitmap size must match. The second
    // character's offset, 12, lies inside them.
    font.setBitmap(4, 6, 8, std::vector<uint8_t>(24, 0x7F));
    font.addCharacter({ 0, 3, 2, 0.5f, -1.0f });
    font.addCharacter({ 12, 3, 2, 0.0f, 0.25f });
    return font;
}

std::vector<uint8_t> bytesOf(const plFont& font)
{
    hsRAMStream stream;
    font.writeP2F(&stream);
    return stream.buffer();
}
} // namespace

TEST(FontTest, RoundTripKeepsEveryField)
{
    const std::vector<uint8_t> bytes = bytesOf(sampleFont());
    hsRAMStream in;
    in.copyFrom(bytes.data(), bytes.size());
    plFont font;
    font.readP2F(&in);
    // The read must use up the whole form, not merely enough to fill the fields.
    EXPECT_EQ(in.pos(), bytes.size());
    EXPECT_EQ(font.getName(), "Sans");
    EXPECT_EQ(font.getSize(), 12);
    EXPECT_EQ(font.getFlags(), 3u);
    EXPECT_EQ(font.getFirstChar(), 32);
    EXPECT_EQ(font.getBitmapWidth(), 4u);
    EXPECT_EQ(font.getBitmapHeight(), 6u);
    EXPECT_EQ(font.getBitmap(), std::vector<uint8_t>(24, 0x7F));
    ASSERT_EQ(font.getNumCharacters(), 2u);
    EXPECT_EQ(font.getCharacter(1).bitmapOffset, 12u);
    EXPECT_FLOAT_EQ(font.getCharacter(0).rightKern, -1.0f);
    // Writing the copy again also covers values with no check of their own above, such as the bit
    // depth.
    EXPECT_EQ(bytesOf(font), bytes);
    // The first word tells a font from a named entry of a data package.
    EXPECT_GT(plFont::kP2FMagic, 0x7FFFu);
}

TEST(FontTest, DamagedFormsAreRefused)
{
    const std::vector<uint8_t> good = bytesOf(sampleFont());
    // A case either cuts the form to a length or, when cut is 0, overwrites one byte of it.
    struct Case {
        const char* what;
        size_t at;
        // Numbers are little-endian, so one byte is enough for a huge value: 0x7F at 24 turns
        // height 6 into 0x7F000006, and 0x40 at 53 turns count 2 into 0x40000002. At 54, 0xFF
        // moves the first character's offset to 255, past the 24 bitmap bytes.
        uint8_t value;
        size_t cut;
    };
    // Offsets: magic 0, name 4 (2 + 4), size 10, flags 11, first 15, width
    // 17, height 21, bpp 25, bitmap 26 (24 bytes), count 50, characters 54.
    const Case cases[] = {
        { "magic", 0, 0x00, 0 },
        { "bit depth", 25, 7, 0 },
        { "huge height", 24, 0x7F, 0 },
        { "huge count", 53, 0x40, 0 },
        { "offset outside the bitmap", 54, 0xFF, 0 },
        { "truncated", 0, 0, 60 },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.cut)
            bytes.resize(c.cut);
        else
            bytes[c.at] = c.value;
        hsRAMStream in;
        in.copyFrom(bytes.data(), bytes.size());
        plFont font = sampleFont();
        // The font already holds good data under another name, so a refused read that had stored
        // the new name would show.
        font.setName("Kept");
        EXPECT_THROW(font.readP2F(&in), hsException) << c.what;
        EXPECT_EQ(font.getName(), "Kept") << c.what;
    }
    plFont font;
    // 4 by 4 pixels at 8 bits need 16 bytes, but 3 are given.
    EXPECT_THROW(font.setBitmap(4, 4, 8, std::vector<uint8_t>(3)), hsBadParamException);
}
