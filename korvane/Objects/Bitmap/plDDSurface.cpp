/*
 * Converts between DDS files and mipmaps. Loading runs read, which takes in the header and the
 * remaining bytes, and then createMipmap, which checks them and builds a new plMipmap; saving runs
 * setFromMipmap and then write. The header fields and fData carry the state between the two steps.
 * DXT blocks pass through unchanged, while other formats are unpacked to 32-bit pixels on the way
 * out and must have that layout on the way in.
 */
#include "Objects/Bitmap/plDDSurface.h"

#include "Debug/hsExceptions.h"
#include "Objects/Bitmap/plMipmap.h"
#include "Stream/hsStream.h"

#include <algorithm>
#include <memory>

namespace {

constexpr uint32_t kMagic = 0x20534444; // "DDS "
constexpr uint32_t kMaxDimension = 16384;

// Packs the first character into the lowest byte, as a little-endian read of the four bytes does:
// 'D', 'X', 'T', '1' gives 0x31545844.
uint32_t fourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16)
        | (uint32_t(uint8_t(d)) << 24);
}

[[noreturn]] void fail(const char* message)
{
    throw hsBadParamException(__FILE__, __LINE__, message);
}

} // namespace

void plDDSurface::read(hsStream* S)
{
    if (S->readInt() != kMagic)
        fail("Not a DDS file");
    fSize = S->readInt();
    if (fSize != 124)
        fail("Bad DDS header size");
    fFlags = S->readInt();
    fHeight = S->readInt();
    fWidth = S->readInt();
    fLinearSize = S->readInt();
    fDepth = S->readInt();
    fMipmapCount = S->readInt();
    // Eleven words are skipped to keep the position right: 7 words before them, 8 of pixel format,
    // 2 of caps and 3 at the end make 31 words in all, the 124 bytes checked above.
    for (int i = 0; i < 11; ++i)
        S->readInt();
    fPFSize = S->readInt();
    if (fPFSize != 32)
        fail("Bad DDS pixel format size");
    fPFFlags = S->readInt();
    fFourCC = S->readInt();
    fBitCount = S->readInt();
    fRBitMask = S->readInt();
    fGBitMask = S->readInt();
    fBBitMask = S->readInt();
    fABitMask = S->readInt();
    fCaps = S->readInt();
    fCaps2 = S->readInt();
    for (int i = 0; i < 3; ++i)
        S->readInt();
    if (fWidth == 0 || fHeight == 0 || fWidth > kMaxDimension || fHeight > kMaxDimension)
        fail("DDS size out of range");
    // What follows the header is taken whole, without comparing it with the header; createMipmap
    // does that.
    const uint32_t rest = S->size() - S->pos();
    fData.resize(rest);
    if (rest)
        S->read(rest, fData.data());
}

void plDDSurface::write(hsStream* S) const
{
    S->writeInt(kMagic);
    S->writeInt(124);
    S->writeInt(fFlags);
    S->writeInt(fHeight);
    S->writeInt(fWidth);
    S->writeInt(fLinearSize);
    S->writeInt(fDepth);
    S->writeInt(fMipmapCount);
    for (int i = 0; i < 11; ++i)
        S->writeInt(0);
    S->writeInt(32);
    S->writeInt(fPFFlags);
    S->writeInt(fFourCC);
    S->writeInt(fBitCount);
    S->writeInt(fRBitMask);
    S->writeInt(fGBitMask);
    S->writeInt(fBBitMask);
    S->writeInt(fABitMask);
    S->writeInt(fCaps);
    S->writeInt(fCaps2);
    for (int i = 0; i < 3; ++i)
        S->writeInt(0);
    if (!fData.empty())
        S->write(fData.size(), fData.data());
}

void plDDSurface::setFromMipmap(const plMipmap* mip)
{
    *this = plDDSurface();
    fWidth = mip->fWidth;
    fHeight = mip->fHeight;
    fFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    fCaps = DDSCAPS_TEXTURE;
    const size_t levels = mip->getNumLevels();
    if (levels > 1) {
        fFlags |= DDSD_MIPMAPCOUNT;
        fCaps |= DDSCAPS_COMPLEX | DDSCAPS_MIPMAP;
        fMipmapCount = uint32_t(levels);
    }
    if (mip->fCompressionType == plBitmap::kDirectXCompression) {
        fFlags |= DDSD_LINEARSIZE;
        fLinearSize = uint32_t(mip->getLevelSize(0));
        fPFFlags = DDPF_FOURCC;
        // Subtypes 1, 3 and 5 turn into the last digit of DXT1, DXT3 or DXT5.
        fFourCC = fourCC('D', 'X', 'T', char('0' + mip->fSubType));
        fData = mip->fImageData;
        return;
    }
    // Every other format goes out as 32-bit A8R8G8B8 (B,G,R,A in memory).
    fFlags |= DDSD_PITCH;
    // With DDSD_PITCH the field holds the bytes of one row, so a width of 256 gives 1024.
    fLinearSize = mip->fWidth * 4;
    fPFFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
    fBitCount = 32;
    fRBitMask = 0x00FF0000;
    fGBitMask = 0x0000FF00;
    fBBitMask = 0x000000FF;
    fABitMask = 0xFF000000;
    // DecompressImage gives JPEG pixels as R,G,B,A and uncompressed ones as B,G,R,A, so the former
    // need red and blue swapped.
    const bool rgba = mip->fCompressionType == plBitmap::kJPEGCompression;
    const size_t outLevels = rgba ? 1 : levels;
    // One level is no chain, so the mipmap flag, caps and count that may have been set above are
    // taken back.
    if (outLevels == 1) {
        fFlags &= ~uint32_t(DDSD_MIPMAPCOUNT);
        fCaps = DDSCAPS_TEXTURE;
        fMipmapCount = 0;
    }
    fData.clear();
    for (size_t level = 0; level < outLevels; ++level) {
        std::vector<uint8_t> pixels(mip->GetUncompressedSize(level));
        mip->DecompressImage(level, pixels.data(), pixels.size());
        if (rgba) {
            for (size_t i = 0; i < pixels.size(); i += 4)
                std::swap(pixels[i], pixels[i + 2]);
        }
        fData.insert(fData.end(), pixels.begin(), pixels.end());
    }
}

void plDDSurface::checkSingleImage() const
{
    if (fCaps2 & DDSCAPS2_CUBEMAP)
        fail("The DDS file holds a cube map, not a single texture");
    // A depth of 1 is still a flat image and passes.
    if ((fCaps2 & DDSCAPS2_VOLUME) || ((fFlags & DDSD_DEPTH) && fDepth > 1))
        fail("The DDS file holds a volume texture, not a single texture");
}

plMipmap* plDDSurface::createMipmap() const
{
    checkSingleImage();
    // The count is believed when its flag is set and it is not 0; otherwise there is one level.
    const uint32_t levels = (fFlags & DDSD_MIPMAPCOUNT) && fMipmapCount > 0 ? fMipmapCount : 1;
    // The count is narrowed to a byte below: 256 would become 0, which setFormat takes as one
    // level.
    if (levels > 0xFF)
        fail("Too many DDS levels");
    uint8_t compression = plBitmap::kUncompressed;
    uint8_t dxtType = 0;
    bool opaque = false;
    if (fPFFlags & DDPF_FOURCC) {
        compression = plBitmap::kDirectXCompression;
        if (fFourCC == fourCC('D', 'X', 'T', '1'))
            dxtType = plBitmap::kDXT1;
        else if (fFourCC == fourCC('D', 'X', 'T', '3'))
            dxtType = plBitmap::kDXT3;
        else if (fFourCC == fourCC('D', 'X', 'T', '5'))
            dxtType = plBitmap::kDXT5;
        else
            fail("Unsupported DDS compression");
    } else if ((fPFFlags & DDPF_RGB) && fBitCount == 32 && fRBitMask == 0x00FF0000
        && fGBitMask == 0x0000FF00 && fBBitMask == 0x000000FF) {
        // X8R8G8B8: the fourth byte of each pixel is no alpha.
        opaque = !(fPFFlags & DDPF_ALPHAPIXELS) || fABitMask != 0xFF000000;
    } else {
        fail("Unsupported DDS pixel format");
    }
    // Checked before the mipmap is made: a few bytes of header can declare
    // a chain of gigabytes.
    const size_t size = plMipmap::DataSize(
        fWidth, fHeight, uint8_t(levels), compression, plBitmap::kRGB8888, dxtType);
    // Surplus bytes are allowed; the copy below stops at size.
    if (fData.size() < size)
        fail("The DDS file holds less data than its header says");
    // Held by unique_ptr so that the mipmap is freed if Create throws.
    std::unique_ptr<plMipmap> mip(new plMipmap);
    mip->Create(fWidth, fHeight, uint8_t(levels), compression, plBitmap::kRGB8888, dxtType);
    std::copy(fData.begin(), fData.begin() + long(size), mip->fImageData.begin());
    if (opaque) {
        for (size_t i = 3; i < size; i += 4)
            mip->fImageData[i] = 0xFF;
    }
    return mip.release();
}
