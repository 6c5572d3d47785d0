#ifndef KORVANE_PLMIPMAP_H
#define KORVANE_PLMIPMAP_H

#include "Objects/Bitmap/plBitmap.h"

#include <vector>

/// A texture with its chain of levels. DXT and uncompressed data hold
/// every level back to back; a JPEG mipmap has one level, stored as its
/// JPEG colour image and an optional JPEG alpha image (greyscale), and
/// holds the decoded pixels (R,G,B,A) as its level data.
class plMipmap : public plBitmap {
    KV_CREATABLE(plMipmap, 0x0004, plBitmap)

public:
    plMipmap() = default;
    plMipmap(plMipmap&&) = default;
    plMipmap& operator=(plMipmap&&) = default;
    ~plMipmap() override = default;

    /// Makes an empty image of the given format: numLevels levels (0 for
    /// one), compression type, uncompressed pixel format and DXT type.
    void Create(unsigned int width, unsigned int height, uint8_t numLevels, uint8_t compression,
        uint8_t format, uint8_t dxtType);
    /// The bytes of image data such an image holds, found without making
    /// it; throws for a size or format Create refuses.
    static size_t DataSize(unsigned int width, unsigned int height, uint8_t numLevels,
        uint8_t compression, uint8_t format, uint8_t dxtType);

    size_t getNumLevels() const { return fNumLevels; }
    unsigned int getLevelWidth(size_t level) const;
    unsigned int getLevelHeight(size_t level) const;
    size_t getLevelSize(size_t level) const;
    const uint8_t* getLevelData(size_t level) const;
    /// width x height x 4 of the level.
    size_t GetUncompressedSize(size_t level) const;

    /// The level as 32-bit pixels: R,G,B,A for DXT and JPEG data, B,G,R,A
    /// for uncompressed data. size must be GetUncompressedSize(level).
    void DecompressImage(size_t level, void* buffer, size_t size) const;
    /// Level 0 as R,G,B bytes (w*h*3) and its alpha (w*h).
    void extractColorData(void* buffer, size_t size) const;
    void extractAlphaData(void* buffer, size_t size) const;
    /// Replaces level 0's colour (R,G,B bytes) or alpha of a one-level image.
    /// A JPEG mipmap stores them as a JPEG image (colour, or greyscale alpha)
    /// and takes the pixels that image decodes to.
    void setColorData(const void* data, size_t size);
    void setAlphaData(const void* data, size_t size);
    /// Store JPEG images and decode them into the level's pixels.
    void setImageJPEG(const void* data, size_t size);
    void setAlphaJPEG(const void* data, size_t size);
    const std::vector<uint8_t>& getJPEGImage() const { return fJPEGColor; }
    const std::vector<uint8_t>& getJPEGAlpha() const { return fJPEGAlpha; }
    /// Takes over format, levels and data of other; the key stays this one's.
    void CopyFrom(const plMipmap& other);

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    /// All levels' data, back to back.
    std::vector<uint8_t> fImageData;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
    /// The parsed image data must be there and fit the parsed format, as a
    /// read one does.
    void IPrcCheck(const pfPrcTag* tag) const override;

private:
    /// The data size the format and dimensions imply, checked for overflow.
    size_t expectedDataSize() const;
    size_t levelOffset(size_t level) const;
    void checkFormat() const;
    bool isEmpty() const;
    void decodeJPEG();
    /// Replaces one of the JPEG images and decodes again; on failure the
    /// image and the pixels stay as they were.
    void storeJPEG(std::vector<uint8_t>& image, std::vector<uint8_t> bytes);
    /// Create without the image data.
    void setFormat(unsigned int width, unsigned int height, uint8_t numLevels, uint8_t compression,
        uint8_t format, uint8_t dxtType);

    uint8_t fNumLevels = 0;
    std::vector<uint8_t> fJPEGColor;
    std::vector<uint8_t> fJPEGAlpha;
};

#endif
