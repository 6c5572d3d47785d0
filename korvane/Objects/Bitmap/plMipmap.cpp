/*
 * Holds a texture with its chain of levels and converts it between DXT, JPEG and uncompressed
 * pixels. The format fields decide how many bytes fImageData must have: checkFormat validates
 * them, getLevelSize and expectedDataSize derive sizes from them, and reading, writing and
 * decoding rely on both. Levels lie back to back in fImageData, the largest first. A JPEG mipmap
 * keeps its compressed images in fJPEGColor and fJPEGAlpha, and decodeJPEG rebuilds fImageData
 * from them as R,G,B,A. The format must therefore be set and checked before the data is loaded.
 */
#include "Objects/Bitmap/plMipmap.h"

#include "Debug/hsExceptions.h"
#include "Objects/Bitmap/plJPEGCodec.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "Stream/hsStream.h"

#include <cstring>

KV_REGISTER_CREATABLE(plMipmap);

namespace {

/// Textures larger than this on a side are taken for corrupt data.
constexpr uint32_t kMaxDimension = 16384;

[[noreturn]] void fail(const std::string& message)
{
    throw hsBadParamException(__FILE__, __LINE__, message);
}

// Gives the bytes of one pixel; an unknown format throws, which checkFormat uses as its test.
size_t uncompressedPixelBytes(uint8_t format)
{
    switch (format) {
    case plBitmap::kRGB8888:
        return 4;
    case plBitmap::kRGB4444:
    case plBitmap::kRGB1555:
    case plBitmap::kAInten88:
        return 2;
    case plBitmap::kInten8:
        return 1;
    default:
        fail("Unknown uncompressed pixel format " + std::to_string(format));
    }
}

// Gives the bytes of one 4x4 block: DXT1 has just the 8 colour bytes, the other two put 8 alpha
// bytes in front.
size_t dxtBlockBytes(uint8_t type)
{
    switch (type) {
    case plBitmap::kDXT1:
        return 8;
    case plBitmap::kDXT3:
    case plBitmap::kDXT5:
        return 16;
    default:
        fail("Unknown DXT type " + std::to_string(type));
    }
}

// Widens 5, 6 and 5 bits to full bytes, red from the top bits: 0xF800 gives 255, 0, 0, and a green
// of 32 gives 32 * 255 / 63 = 129.
void rgb565(uint16_t c, uint8_t out[3])
{
    out[0] = uint8_t(((c >> 11) & 0x1F) * 255 / 31);
    out[1] = uint8_t(((c >> 5) & 0x3F) * 255 / 63);
    out[2] = uint8_t((c & 0x1F) * 255 / 31);
}

/// Decodes one 4x4 block into R,G,B,A pixels of a w x h image at (bx, by).
void decodeBlock(const uint8_t* block, uint8_t type, uint8_t* out, unsigned w, unsigned h,
    unsigned bx, unsigned by)
{
    uint8_t alpha[16];
    std::memset(alpha, 255, sizeof(alpha));
    const uint8_t* colorBlock = block;
    if (type == plBitmap::kDXT3) {
        // Two pixels share a byte, the low nibble first; times 17 spreads 0 to 15 over 0 to 255,
        // so 8 becomes 136.
        for (int i = 0; i < 16; ++i) {
            const uint8_t nibble = (block[i / 2] >> ((i % 2) * 4)) & 0xF;
            alpha[i] = uint8_t(nibble * 17);
        }
        colorBlock = block + 8;
    } else if (type == plBitmap::kDXT5) {
        uint8_t a[8];
        a[0] = block[0];
        a[1] = block[1];
        // The order of the two end values picks the table. With 255 and 0, six steps lie between
        // them, the first (6 * 255 + 0) / 7 = 218; with 0 and 255 there are four, the first 51,
        // and entries 6 and 7 are fixed at 0 and 255.
        if (a[0] > a[1]) {
            for (int i = 1; i < 7; ++i)
                a[i + 1] = uint8_t(((7 - i) * a[0] + i * a[1]) / 7);
        } else {
            for (int i = 1; i < 5; ++i)
                a[i + 1] = uint8_t(((5 - i) * a[0] + i * a[1]) / 5);
            a[6] = 0;
            a[7] = 255;
        }
        // Six bytes form a 48-bit little-endian number with 3 bits for each of the 16 pixels, so
        // pixel 5 uses bits 15 to 17, which straddle two bytes.
        uint64_t bits = 0;
        for (int i = 0; i < 6; ++i)
            bits |= uint64_t(block[2 + i]) << (8 * i);
        for (int i = 0; i < 16; ++i)
            alpha[i] = a[(bits >> (3 * i)) & 7];
        colorBlock = block + 8;
    }
    const uint16_t c0 = uint16_t(colorBlock[0] | (colorBlock[1] << 8));
    const uint16_t c1 = uint16_t(colorBlock[2] | (colorBlock[3] << 8));
    uint8_t colors[4][4];
    rgb565(c0, colors[0]);
    rgb565(c1, colors[1]);
    colors[0][3] = colors[1][3] = 255;
    // DXT1 with c0 not above c1 has three colours and a transparent black; DXT3 and DXT5 take four
    // colours whatever the order, since their alpha comes from its own block. Between 255 and 0
    // the two mixed values are 170 and 85.
    if (c0 > c1 || type != plBitmap::kDXT1) {
        for (int k = 0; k < 3; ++k) {
            colors[2][k] = uint8_t((2 * colors[0][k] + colors[1][k]) / 3);
            colors[3][k] = uint8_t((colors[0][k] + 2 * colors[1][k]) / 3);
        }
        colors[2][3] = colors[3][3] = 255;
    } else {
        for (int k = 0; k < 3; ++k) {
            colors[2][k] = uint8_t((colors[0][k] + colors[1][k]) / 2);
            colors[3][k] = 0;
        }
        colors[2][3] = 255;
        colors[3][3] = 0;
    }
    // Two bits for each pixel, row by row from the lowest bits.
    const uint32_t indices = uint32_t(colorBlock[4]) | (uint32_t(colorBlock[5]) << 8)
        | (uint32_t(colorBlock[6]) << 16) | (uint32_t(colorBlock[7]) << 24);
    for (int i = 0; i < 16; ++i) {
        const unsigned x = bx * 4 + unsigned(i % 4);
        const unsigned y = by * 4 + unsigned(i / 4);
        // Blocks at the right and bottom edge can reach past the image: at width 6 the second
        // block covers x from 4 to 7, and 6 and 7 are dropped to keep the write inside out.
        if (x >= w || y >= h)
            continue;
        const uint8_t* c = colors[(indices >> (2 * i)) & 3];
        uint8_t* px = out + (size_t(y) * w + x) * 4;
        px[0] = c[0];
        px[1] = c[1];
        px[2] = c[2];
        // DXT1 alpha comes from the colour table, where it is 0 for the transparent entry.
        px[3] = type == plBitmap::kDXT1 ? c[3] : alpha[i];
    }
}

} // namespace

// Fills in the format fields for Create and DataSize without touching the image data. The size is
// tested before a field changes; checkFormat then tests the level count and the subtype.
void plMipmap::setFormat(unsigned int width, unsigned int height, uint8_t numLevels,
    uint8_t compression, uint8_t format, uint8_t dxtType)
{
    if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension)
        fail("Mipmap size out of range");
    fWidth = width;
    fHeight = height;
    fCompressionType = compression;
    fSubType = compression == kDirectXCompression ? dxtType : format;
    // JPEG has a single level, and a count of 0 means one level.
    fNumLevels = compression == kJPEGCompression || numLevels == 0 ? 1 : numLevels;
    fPixelSize = compression == kUncompressed ? uint8_t(uncompressedPixelBytes(format) * 8) : 32;
    checkFormat();
}

// Works out the size on a throwaway mipmap without pixels, so a caller such as createMipmap can
// compare a declared size with its data before that much is allocated.
size_t plMipmap::DataSize(unsigned int width, unsigned int height, uint8_t numLevels,
    uint8_t compression, uint8_t format, uint8_t dxtType)
{
    plMipmap probe;
    probe.setFormat(width, height, numLevels, compression, format, dxtType);
    return probe.expectedDataSize();
}

void plMipmap::Create(unsigned int width, unsigned int height, uint8_t numLevels,
    uint8_t compression, uint8_t format, uint8_t dxtType)
{
    setFormat(width, height, numLevels, compression, format, dxtType);
    // The JPEG images go along with the old pixels, since write would otherwise store them for the
    // new format.
    fJPEGColor.clear();
    fJPEGAlpha.clear();
    // A JPEG mipmap without images reads back white and opaque; it is so
    // from the start.
    fImageData.assign(expectedDataSize(), compression == kJPEGCompression ? 255 : 0);
}

bool plMipmap::isEmpty() const
{
    return fWidth == 0 && fHeight == 0 && fNumLevels == 0;
}

void plMipmap::checkFormat() const
{
    // A new mipmap has no image yet; it is stored as such.
    if (isEmpty())
        return;
    if (fWidth == 0 || fHeight == 0 || fWidth > kMaxDimension || fHeight > kMaxDimension)
        fail("Mipmap size out of range");
    // A full chain halves the longer side down to 1, so 256 x 64 allows 9 levels and a side of
    // 16384 allows 15.
    unsigned maxLevels = 1;
    for (uint32_t d = std::max(fWidth, fHeight); d > 1; d >>= 1)
        ++maxLevels;
    if (fNumLevels == 0 || fNumLevels > maxLevels)
        fail("Mipmap level count out of range");
    // Called for the throw on an unknown subtype; the returned size is not needed.
    if (fCompressionType == kDirectXCompression)
        dxtBlockBytes(fSubType);
    else if (fCompressionType == kJPEGCompression) {
        if (fNumLevels != 1)
            fail("A JPEG mipmap has one level");
    } else
        uncompressedPixelBytes(fSubType);
}

// Halves the width per level but keeps at least 1; with the same rule for the height, 256 x 64 at
// level 7 is 2 x 1. The level is not tested here; getLevelSize does that.
unsigned int plMipmap::getLevelWidth(size_t level) const
{
    return std::max(1u, fWidth >> level);
}

unsigned int plMipmap::getLevelHeight(size_t level) const
{
    return std::max(1u, fHeight >> level);
}

size_t plMipmap::getLevelSize(size_t level) const
{
    if (level >= fNumLevels)
        fail("Mipmap level out of range");
    const size_t w = getLevelWidth(level);
    const size_t h = getLevelHeight(level);
    // Sides are rounded up to whole blocks: 5 x 5 pixels in DXT1 take 2 * 2 * 8 = 32 bytes, and a
    // 1 x 1 level still takes a full block.
    if (fCompressionType == kDirectXCompression)
        return std::max<size_t>(1, (w + 3) / 4) * std::max<size_t>(1, (h + 3) / 4)
            * dxtBlockBytes(fSubType);
    if (fCompressionType == kJPEGCompression)
        return w * h * 4;
    return w * h * uncompressedPixelBytes(fSubType);
}

size_t plMipmap::expectedDataSize() const
{
    // An empty mipmap has no levels and so gives 0.
    size_t total = 0;
    for (size_t i = 0; i < fNumLevels; ++i)
        total += getLevelSize(i);
    return total;
}

size_t plMipmap::levelOffset(size_t level) const
{
    // The offset is the sum of the larger levels: level 2 of an 8 x 8 texture with 32-bit pixels
    // starts at 256 + 64 = 320.
    size_t offset = 0;
    for (size_t i = 0; i < level; ++i)
        offset += getLevelSize(i);
    return offset;
}

const uint8_t* plMipmap::getLevelData(size_t level) const
{
    const size_t offset = levelOffset(level);
    // The end of the level is tested against the bytes really held, so a mipmap whose fImageData
    // is too short throws instead of being read past its end.
    if (offset + getLevelSize(level) > fImageData.size())
        fail("Mipmap level data missing");
    return fImageData.data() + offset;
}

size_t plMipmap::GetUncompressedSize(size_t level) const
{
    return size_t(getLevelWidth(level)) * getLevelHeight(level) * 4;
}

// Unpacks one level to 4 bytes a pixel. DXT and JPEG come out as R,G,B,A, uncompressed formats as
// B,G,R,A; extractColorData and plDDSurface::setFromMipmap swap red and blue to suit.
void plMipmap::DecompressImage(size_t level, void* buffer, size_t size) const
{
    const size_t need = GetUncompressedSize(level);
    if (size < need)
        fail("Buffer too small for the mipmap level");
    const uint8_t* data = getLevelData(level);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const unsigned w = getLevelWidth(level);
    const unsigned h = getLevelHeight(level);
    if (fCompressionType == kDirectXCompression) {
        const size_t blockBytes = dxtBlockBytes(fSubType);
        const unsigned bw = std::max(1u, (w + 3) / 4);
        const unsigned bh = std::max(1u, (h + 3) / 4);
        for (unsigned by = 0; by < bh; ++by) {
            for (unsigned bx = 0; bx < bw; ++bx)
                decodeBlock(
                    data + (size_t(by) * bw + bx) * blockBytes, fSubType, out, w, h, bx, by);
        }
        return;
    }
    if (fCompressionType == kJPEGCompression) {
        std::memcpy(out, data, need);
        return;
    }
    const size_t pixels = size_t(w) * h;
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* px = out + i * 4;
        switch (fSubType) {
        case kRGB8888:
            std::memcpy(px, data + i * 4, 4);
            break;
        case kRGB4444: {
            // The two bytes are joined low byte first, with blue in the lowest nibble and alpha in
            // the highest: 0xF00F becomes 255, 0, 0, 255, an opaque blue.
            const uint16_t v = uint16_t(data[i * 2] | (data[i * 2 + 1] << 8));
            px[0] = uint8_t((v & 0xF) * 17);
            px[1] = uint8_t(((v >> 4) & 0xF) * 17);
            px[2] = uint8_t(((v >> 8) & 0xF) * 17);
            px[3] = uint8_t(((v >> 12) & 0xF) * 17);
            break;
        }
        case kRGB1555: {
            // Three 5-bit channels with blue lowest and one alpha bit on top: 0xFC00 becomes 0, 0,
            // 255, 255, an opaque red.
            const uint16_t v = uint16_t(data[i * 2] | (data[i * 2 + 1] << 8));
            px[0] = uint8_t((v & 0x1F) * 255 / 31);
            px[1] = uint8_t(((v >> 5) & 0x1F) * 255 / 31);
            px[2] = uint8_t(((v >> 10) & 0x1F) * 255 / 31);
            px[3] = (v & 0x8000) ? 255 : 0;
            break;
        }
        case kInten8:
            px[0] = px[1] = px[2] = data[i];
            px[3] = 255;
            break;
        // Unknown formats do not get this far, as getLevelData has already thrown on them through
        // uncompressedPixelBytes.
        default: // kAInten88
            px[0] = px[1] = px[2] = data[i * 2];
            px[3] = data[i * 2 + 1];
            break;
        }
    }
}

void plMipmap::extractColorData(void* buffer, size_t size) const
{
    std::vector<uint8_t> rgba(GetUncompressedSize(0));
    DecompressImage(0, rgba.data(), rgba.size());
    const size_t pixels = size_t(fWidth) * fHeight;
    if (size < pixels * 3)
        fail("Buffer too small for the colour data");
    // Uncompressed pixels come as B,G,R,A; the colour data is R,G,B.
    const bool bgra = fCompressionType == kUncompressed;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < pixels; ++i) {
        out[i * 3 + 0] = rgba[i * 4 + (bgra ? 2 : 0)];
        out[i * 3 + 1] = rgba[i * 4 + 1];
        out[i * 3 + 2] = rgba[i * 4 + (bgra ? 0 : 2)];
    }
}

void plMipmap::extractAlphaData(void* buffer, size_t size) const
{
    std::vector<uint8_t> rgba(GetUncompressedSize(0));
    DecompressImage(0, rgba.data(), rgba.size());
    const size_t pixels = size_t(fWidth) * fHeight;
    if (size < pixels)
        fail("Buffer too small for the alpha data");
    uint8_t* out = static_cast<uint8_t*>(buffer);
    // Alpha is byte 3 in both channel orders, so no swap is needed.
    for (size_t i = 0; i < pixels; ++i)
        out[i] = rgba[i * 4 + 3];
}

void plMipmap::setColorData(const void* data, size_t size)
{
    const size_t pixels = size_t(fWidth) * fHeight;
    if (fCompressionType == kDirectXCompression || fNumLevels != 1 || size < pixels * 3)
        fail("Colour data needs a one-level uncompressed or JPEG mipmap of its size");
    if (fImageData.size() < pixels * 4
        || (fCompressionType == kUncompressed && fSubType != kRGB8888))
        fail("Colour data needs 32-bit pixels");
    if (fCompressionType == kJPEGCompression) {
        // A JPEG mipmap is stored as its JPEG images alone, so the colour
        // becomes one; the pixels are then what it decodes to, as they will
        // be when the page is read again.
        storeJPEG(fJPEGColor, plJPEGCodec::Encode(data, fWidth, fHeight, 3));
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(data);
    // Colour goes in as B,G,R and byte 3 is left alone, so the alpha survives and the two setters
    // can run in either order.
    for (size_t i = 0; i < pixels; ++i) {
        fImageData[i * 4 + 2] = in[i * 3 + 0];
        fImageData[i * 4 + 1] = in[i * 3 + 1];
        fImageData[i * 4 + 0] = in[i * 3 + 2];
    }
}

void plMipmap::setAlphaData(const void* data, size_t size)
{
    const size_t pixels = size_t(fWidth) * fHeight;
    if (fCompressionType == kDirectXCompression || fNumLevels != 1 || size < pixels)
        fail("Alpha data needs a one-level uncompressed or JPEG mipmap of its size");
    if (fImageData.size() < pixels * 4
        || (fCompressionType == kUncompressed && fSubType != kRGB8888))
        fail("Alpha data needs 32-bit pixels");
    if (fCompressionType == kJPEGCompression) {
        storeJPEG(fJPEGAlpha, plJPEGCodec::Encode(data, fWidth, fHeight, 1));
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < pixels; ++i)
        fImageData[i * 4 + 3] = in[i];
}

void plMipmap::decodeJPEG()
{
    // Both images are decoded before the pixels change, so a bad one
    // leaves them as they were; each is checked against the mipmap's size
    // before it is decoded.
    const size_t pixelCount = size_t(fWidth) * fHeight;
    std::vector<uint8_t> rgb, alpha;
    if (!fJPEGColor.empty())
        rgb = plJPEGCodec::Decode(fJPEGColor.data(), fJPEGColor.size(), fWidth, fHeight, 3);
    if (!fJPEGAlpha.empty())
        alpha = plJPEGCodec::Decode(fJPEGAlpha.data(), fJPEGAlpha.size(), fWidth, fHeight, 1);
    std::vector<uint8_t> pixels(pixelCount * 4, 255);
    if (!rgb.empty()) {
        for (size_t i = 0; i < pixelCount; ++i)
            std::memcpy(&pixels[i * 4], &rgb[i * 3], 3);
    }
    if (!alpha.empty()) {
        for (size_t i = 0; i < pixelCount; ++i)
            pixels[i * 4 + 3] = alpha[i];
    }
    fImageData = std::move(pixels);
}

void plMipmap::storeJPEG(std::vector<uint8_t>& image, std::vector<uint8_t> bytes)
{
    if (fCompressionType != kJPEGCompression)
        fail("Not a JPEG mipmap");
    // image is fJPEGColor or fJPEGAlpha, which decodeJPEG reads, so the new bytes go in before
    // decoding and the old ones come back if it throws. Empty bytes remove that image.
    std::vector<uint8_t> previous = std::move(image);
    image = std::move(bytes);
    try {
        decodeJPEG();
    } catch (...) {
        image = std::move(previous);
        throw;
    }
}

void plMipmap::setImageJPEG(const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    storeJPEG(fJPEGColor, std::vector<uint8_t>(bytes, bytes + size));
}

void plMipmap::setAlphaJPEG(const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    storeJPEG(fJPEGAlpha, std::vector<uint8_t>(bytes, bytes + size));
}

// Copies the format, pixels and JPEG images together, since they must agree with one another; the
// key is not copied.
void plMipmap::CopyFrom(const plMipmap& other)
{
    fPixelSize = other.fPixelSize;
    fSpace = other.fSpace;
    fFlags = other.fFlags;
    fCompressionType = other.fCompressionType;
    fSubType = other.fSubType;
    fWidth = other.fWidth;
    fHeight = other.fHeight;
    fNumLevels = other.fNumLevels;
    fImageData = other.fImageData;
    fJPEGColor = other.fJPEGColor;
    fJPEGAlpha = other.fJPEGAlpha;
}

void plMipmap::read(hsStream* S, plResManager* mgr)
{
    plBitmap::read(S, mgr);
    fWidth = S->readInt();
    fHeight = S->readInt();
    fNumLevels = S->readByte();
    // The format is checked before sizes are worked out from it below.
    checkFormat();
    if (fCompressionType == kJPEGCompression) {
        // Two images follow, colour then alpha, each with its length in front; a length of 0 means
        // the image is absent.
        for (std::vector<uint8_t>* image : { &fJPEGColor, &fJPEGAlpha }) {
            const uint32_t size = S->readInt();
            S->checkCount(size, 1, "JPEG image bytes");
            image->resize(size);
            if (size)
                S->read(size, image->data());
        }
        decodeJPEG();
        return;
    }
    const uint32_t size = S->readInt();
    // The stored size must match exactly; for an empty mipmap it is 0.
    if (size != expectedDataSize())
        fail("Mipmap data size does not match its format");
    S->checkCount(size, 1, "mipmap data bytes");
    fImageData.resize(size);
    if (size)
        S->read(size, fImageData.data());
}

void plMipmap::write(hsStream* S, plResManager* mgr) const
{
    plBitmap::write(S, mgr);
    checkFormat();
    S->writeInt(fWidth);
    S->writeInt(fHeight);
    S->writeByte(fNumLevels);
    // The decoded pixels of a JPEG mipmap are not stored, as read makes them again from the
    // images.
    if (fCompressionType == kJPEGCompression) {
        for (const std::vector<uint8_t>* image : { &fJPEGColor, &fJPEGAlpha }) {
            S->writeInt(static_cast<uint32_t>(image->size()));
            if (!image->empty())
                S->write(image->size(), image->data());
        }
        return;
    }
    if (fImageData.size() != expectedDataSize())
        fail("Mipmap data size does not match its format");
    S->writeInt(static_cast<uint32_t>(fImageData.size()));
    if (!fImageData.empty())
        S->write(fImageData.size(), fImageData.data());
}

void plMipmap::IPrcWrite(pfPrcHelper* prc) const
{
    plBitmap::IPrcWrite(prc);
    prc->startTag("MipmapParams");
    prc->writeParam("Width", (unsigned long)fWidth);
    prc->writeParam("Height", (unsigned long)fHeight);
    prc->writeParam("Levels", (unsigned int)fNumLevels);
    prc->endTag(true);
    auto writeBytes = [prc](const char* name, const std::vector<uint8_t>& bytes) {
        prc->startTag(name);
        prc->writeParam("Size", (unsigned long)bytes.size());
        if (bytes.empty()) {
            prc->endTag(true);
            return;
        }
        prc->endTag();
        prc->writeHexStream(bytes.size(), bytes.data());
        prc->closeTag();
    };
    if (prc->isExcluded(pfPrcHelper::kExcludeTextureData)) {
        prc->writeComment("Texture data excluded");
    } else if (fCompressionType == kJPEGCompression) {
        writeBytes("JPEGImage", fJPEGColor);
        writeBytes("JPEGAlpha", fJPEGAlpha);
    } else {
        writeBytes("ImageData", fImageData);
    }
}

void plMipmap::IPrcCheck(const pfPrcTag* tag) const
{
    checkFormat();
    const bool jpeg = fCompressionType == kJPEGCompression;
    // Text written with the texture data excluded has no data elements; it
    // cannot stand in for the image. (A body given as <RawData> holds it.)
    const std::vector<const char*> dataElements = jpeg
        ? std::vector<const char*> { "JPEGImage", "JPEGAlpha" }
        : std::vector<const char*> { "ImageData" };
    for (const char* name : dataElements)
        if (!isEmpty() && !tag->findChild("RawData") && !tag->findChild(name))
            fail(plString::Format("<%s> is missing: the text holds no image data", name).str());
    // JPEG pixels are left out of this test because decodeJPEG sizes them itself.
    if (!jpeg && fImageData.size() != expectedDataSize())
        fail(plString::Format("The mipmap's %zu bytes of image data do not fill its %u x %u "
                              "pixels and %u levels (%zu bytes)",
            fImageData.size(), fWidth, fHeight, unsigned(fNumLevels), expectedDataSize())
                 .str());
}

// Elements must come in the order IPrcWrite gives them: MipmapParams before ImageData, whose
// length is compared with the expected size, and JPEGImage before JPEGAlpha, whose arrival starts
// the decoding.
void plMipmap::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    const plString& name = tag->getName();
    if (name == "MipmapParams") {
        const unsigned long long w = tag->getParamUint("Width");
        const unsigned long long h = tag->getParamUint("Height");
        const unsigned long long levels = tag->getParamUint("Levels");
        // Bounded before the narrowing casts, where 256 levels would become 0.
        if (w > kMaxDimension || h > kMaxDimension || levels > 0xFF)
            tag->fail("Mipmap size out of range");
        fWidth = uint32_t(w);
        fHeight = uint32_t(h);
        fNumLevels = uint8_t(levels);
        checkFormat();
    } else if (name == "ImageData" || name == "JPEGImage" || name == "JPEGAlpha") {
        std::vector<uint8_t> bytes = tag->getHexContents();
        if (bytes.size() != tag->getParamUint("Size", bytes.size()))
            tag->fail("Size does not match the bytes");
        if (name == "ImageData") {
            if (bytes.size() != expectedDataSize())
                tag->fail("Image data size does not match the mipmap's format");
            fImageData = std::move(bytes);
        } else {
            (name == "JPEGImage" ? fJPEGColor : fJPEGAlpha) = std::move(bytes);
            if (name == "JPEGAlpha")
                decodeJPEG();
        }
    } else {
        plBitmap::IPrcParse(tag, mgr);
    }
}
