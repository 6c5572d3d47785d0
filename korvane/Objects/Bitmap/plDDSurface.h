#ifndef KORVANE_PLDDSURFACE_H
#define KORVANE_PLDDSURFACE_H

#include <cstddef>
#include <cstdint>
#include <vector>

class hsStream;
class plMipmap;

/// A DirectDraw surface file (.dds): the "DDS " magic, the 124-byte
/// header with its 32-byte pixel format, then the image data.
class plDDSurface {
public:
    enum HeaderFlags : uint32_t {
        DDSD_CAPS = 0x1,
        DDSD_HEIGHT = 0x2,
        DDSD_WIDTH = 0x4,
        DDSD_PITCH = 0x8,
        DDSD_PIXELFORMAT = 0x1000,
        DDSD_MIPMAPCOUNT = 0x20000,
        DDSD_LINEARSIZE = 0x80000,
        DDSD_DEPTH = 0x800000,
    };
    enum PixelFormatFlags : uint32_t {
        DDPF_ALPHAPIXELS = 0x1,
        DDPF_FOURCC = 0x4,
        DDPF_RGB = 0x40,
        DDPF_LUMINANCE = 0x20000,
    };
    enum Caps : uint32_t {
        DDSCAPS_COMPLEX = 0x8,
        DDSCAPS_TEXTURE = 0x1000,
        DDSCAPS_MIPMAP = 0x400000
    };
    enum Caps2 : uint32_t { DDSCAPS2_CUBEMAP = 0x200, DDSCAPS2_VOLUME = 0x200000 };

    /// A valid empty header (size 124, pixel-format size 32, all else 0).
    plDDSurface() = default;

    void read(hsStream* S);
    void write(hsStream* S) const;
    /// Describes mip as a surface: DXT data as it is, every other format
    /// as 32-bit B,G,R,A pixels (level 0 of a JPEG mipmap).
    void setFromMipmap(const plMipmap* mip);
    /// A new mipmap (the caller owns it) of a DXT or 32-bit surface. The
    /// data is checked against the header before the mipmap is made.
    plMipmap* createMipmap() const;
    /// Throws unless the file holds one two-dimensional image with its
    /// levels: the faces of a cube map or the slices of a volume texture
    /// have no place in a mipmap.
    void checkSingleImage() const;
    void setData(size_t size, const uint8_t* bytes) { fData.assign(bytes, bytes + size); }
    const std::vector<uint8_t>& data() const { return fData; }

    uint32_t fSize = 124;
    uint32_t fFlags = 0;
    uint32_t fHeight = 0;
    uint32_t fWidth = 0;
    uint32_t fLinearSize = 0;
    uint32_t fDepth = 0;
    uint32_t fMipmapCount = 0;
    uint32_t fPFSize = 32;
    uint32_t fPFFlags = 0;
    uint32_t fFourCC = 0;
    uint32_t fBitCount = 0;
    uint32_t fRBitMask = 0;
    uint32_t fGBitMask = 0;
    uint32_t fBBitMask = 0;
    uint32_t fABitMask = 0;
    uint32_t fCaps = 0;
    uint32_t fCaps2 = 0;

private:
    std::vector<uint8_t> fData;
};

#endif
