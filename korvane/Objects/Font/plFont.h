#ifndef KORVANE_PLFONT_H
#define KORVANE_PLFONT_H

#include "Util/plString.h"

#include <cstdint>
#include <vector>

class hsStream;

/// One engine font: its name and point size, a bitmap of all its glyphs
/// stacked vertically, and the placement of each character in it. Held by
/// value; `readP2F` and `writeP2F` read and write the P2F form (see
/// docs/formats.md).
class plFont {
public:
    struct Character {
        uint32_t bitmapOffset = 0; ///< byte offset of the glyph in the bitmap
        uint32_t height = 0; ///< rows of the glyph
        int32_t baseline = 0;
        float leftKern = 0.0f;
        float rightKern = 0.0f;
    };

    /// First word of the P2F form ("P2F" and the form's version, 1).
    static constexpr uint32_t kP2FMagic = 0x01463250;

    /// Replaces the font with the one read. Throws hsException for a form
    /// that is not P2F or that claims more bytes than the stream holds;
    /// the font is then left as it was.
    void readP2F(hsStream* stream);
    void writeP2F(hsStream* stream) const;

    const plString& getName() const { return fName; }
    void setName(const plString& name) { fName = name; }
    uint8_t getSize() const { return fSize; }
    void setSize(uint8_t size) { fSize = size; }
    uint32_t getFlags() const { return fFlags; }
    void setFlags(uint32_t flags) { fFlags = flags; }
    uint16_t getFirstChar() const { return fFirstChar; }
    void setFirstChar(uint16_t first) { fFirstChar = first; }

    uint32_t getBitmapWidth() const { return fWidth; }
    uint32_t getBitmapHeight() const { return fHeight; }
    uint8_t getBPP() const { return fBPP; }
    const std::vector<uint8_t>& getBitmap() const { return fBitmap; }
    /// Sets the bitmap; `pixels` must hold width * height * bpp / 8 bytes
    /// (throws hsBadParamException otherwise).
    void setBitmap(
        uint32_t width, uint32_t height, uint8_t bpp, const std::vector<uint8_t>& pixels);

    size_t getNumCharacters() const { return fCharacters.size(); }
    const Character& getCharacter(size_t index) const { return fCharacters.at(index); }
    void addCharacter(const Character& character) { fCharacters.push_back(character); }

private:
    plString fName;
    uint8_t fSize = 0;
    uint32_t fFlags = 0;
    uint16_t fFirstChar = 0;
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    uint8_t fBPP = 8;
    std::vector<uint8_t> fBitmap;
    std::vector<Character> fCharacters;
};

#endif
