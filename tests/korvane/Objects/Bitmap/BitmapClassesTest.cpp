/*
 * Checks the texture classes: mipmaps raw, DXT and JPEG, DDS surfaces, cube maps and dynamic text
 * maps. Most tests build a small object, write it as a body or text, read it back and compare
 * bytes. Others then change one field and expect a refusal. Pixels that went through JPEG are
 * compared within a tolerance, but stored JPEG bytes and what is decoded from them again have to
 * match exactly.
 */
#include "JPEGFile.h"
#include "ObjectRoundTrip.h"
#include "Objects/Bitmap/plCubicEnvironmap.h"
#include "Objects/Bitmap/plDDSurface.h"
#include "Objects/Bitmap/plDynamicTextMap.h"
#include "Objects/Bitmap/plJPEGCodec.h"
#include "Objects/Bitmap/plMipmap.h"

#include <algorithm>
#include <cstdlib>

namespace {

/// A JPEG image of w x h pixels of one colour.
std::vector<uint8_t> makeJPEG(unsigned w, unsigned h, int components, const uint8_t* color)
{
    // `color` must hold `components` bytes and is repeated over the buffer: with three components,
    // byte 4 is color[1].
    std::vector<uint8_t> pixels(size_t(w) * h * size_t(components));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = color[i % size_t(components)];
    return JPEGFile::Encode(pixels.data(), w, h, components, 100);
}

// Decodes a level into RGBA, four bytes a pixel, whatever format it is stored in.
std::vector<uint8_t> levelPixels(const plMipmap& mip, size_t level)
{
    std::vector<uint8_t> pixels(mip.GetUncompressedSize(level));
    mip.DecompressImage(level, pixels.data(), pixels.size());
    return pixels;
}

} // namespace

TEST(Mipmap, LevelSizesFollowTheFormat)
{
    plMipmap dxt;
    // The levels are 16x8, 8x4, 4x2, 2x1 and 1x1. Level 0 is 4 by 2 blocks of 8 bytes, 64 in all.
    // A side stops at 1 instead of reaching 0, and a single pixel still takes a whole block of 8
    // bytes.
    dxt.Create(16, 8, 5, plBitmap::kDirectXCompression, 0, plBitmap::kDXT1);
    EXPECT_EQ(dxt.getNumLevels(), 5u);
    EXPECT_EQ(dxt.getLevelSize(0), 4u * 2 * 8);
    EXPECT_EQ(dxt.getLevelWidth(4), 1u);
    EXPECT_EQ(dxt.getLevelHeight(3), 1u);
    EXPECT_EQ(dxt.getLevelSize(4), 8u);
    EXPECT_EQ(dxt.GetUncompressedSize(1), 8u * 4 * 4);
    EXPECT_THROW(dxt.getLevelSize(5), hsBadParamException);

    plMipmap raw;
    // Asking for 0 levels gives one. At two bytes a pixel, 4x4 pixels take 32 bytes.
    raw.Create(4, 4, 0, plBitmap::kUncompressed, plBitmap::kRGB4444, 0);
    EXPECT_EQ(raw.getNumLevels(), 1u);
    EXPECT_EQ(raw.getLevelSize(0), 32u);
    EXPECT_THROW(raw.Create(0, 4, 1, 0, 0, 0), hsBadParamException);
    // Halving 4x4 gives 4, 2 and 1, so nine levels are far more than the size allows.
    EXPECT_THROW(raw.Create(4, 4, 9, 0, 0, 0), hsBadParamException);
    EXPECT_THROW(raw.Create(4, 4, 1, plBitmap::kDirectXCompression, 0, 2), hsBadParamException);
}

// A mipmap that was never created has no levels, and reading has to keep it so and not apply the
// rule that turns 0 levels into one.
TEST(Mipmap, ANewEmptyMipmapIsStoredAsEmpty)
{
    plResManager mgr;
    plMipmap empty;
    const std::vector<uint8_t> body = kvtest::bodyOf(&empty, mgr);
    std::unique_ptr<plCreatable> copy = kvtest::readBody(4, body, mgr);
    EXPECT_EQ(plMipmap::Convert(copy.get())->getNumLevels(), 0u);
    EXPECT_EQ(kvtest::bodyOf(copy.get(), mgr), body);
}

TEST(Mipmap, DXTBlocksDecodeToRGBA)
{
    plMipmap mip;
    mip.Create(4, 4, 1, plBitmap::kDirectXCompression, 0, plBitmap::kDXT1);
    // Colour 0 pure red, colour 1 pure blue (c0 <= c1: index 3 is transparent).
    const uint8_t block[8] = { 0x1F, 0x00, 0x00, 0xF8, 0b11100100, 0, 0, 0 };
    std::copy(block, block + 8, mip.fImageData.begin());
    const std::vector<uint8_t> px = levelPixels(mip, 0);
    // Pixel 0 index 0 (blue 0x001F), pixel 1 index 1 (red 0xF800), pixel 3 index 3.
    EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 4),
        (std::vector<uint8_t> { 0, 0, 255, 255 }));
    EXPECT_EQ(std::vector<uint8_t>(px.begin() + 4, px.begin() + 8),
        (std::vector<uint8_t> { 255, 0, 0, 255 }));
    // Byte 15 is the alpha of pixel 3, whose index means transparent in this block.
    EXPECT_EQ(px[3 * 4 + 3], 0);
    EXPECT_EQ(px[4 * 4 + 2], 255); // pixel 4 has index 0

    plMipmap dxt5;
    dxt5.Create(4, 4, 1, plBitmap::kDirectXCompression, 0, plBitmap::kDXT5);
    dxt5.fImageData[0] = 200; // alpha 0
    dxt5.fImageData[1] = 100; // alpha 1, all indices 0
    // A DXT5 block begins with its two alpha values and the indices that choose between them. With
    // all indices 0 each pixel takes the first, so byte 3, the alpha of pixel 0, is 200.
    const std::vector<uint8_t> a = levelPixels(dxt5, 0);
    EXPECT_EQ(a[3], 200);
}

TEST(Mipmap, BodiesAndTextRoundTripAndTruncationsFail)
{
    plResManager mgr;
    plMipmap mip;
    mip.init("Tex");
    mip.Create(8, 4, 3, plBitmap::kUncompressed, plBitmap::kRGB8888, 0);
    // The pattern differs from byte to byte, so shifted or swapped data would not compare equal.
    for (size_t i = 0; i < mip.fImageData.size(); ++i)
        mip.fImageData[i] = uint8_t(i * 7);
    mip.fFlags = 0x8001;
    const std::vector<uint8_t> body = kvtest::bodyOf(&mip, mgr);
    std::unique_ptr<plCreatable> copy = kvtest::readBody(4, body, mgr);
    EXPECT_EQ(kvtest::bodyOf(copy.get(), mgr), body);
    const std::string text = kvtest::prcOf(&mip);
    // Parses into the object the text came from; the body has to come out as before.
    kvtest::parseInto(&mip, text, mgr);
    EXPECT_EQ(kvtest::bodyOf(&mip, mgr), body);
    kvtest::expectTruncationsFail(&mip, mgr);

    // A size field that does not match the format is refused.
    std::vector<uint8_t> bad = body;
    // Flipping a bit changes the byte whatever it held, so the stored size can no longer agree
    // with the one worked out from the format.
    bad[6 + 4 + 4 + 1] ^= 0x01;
    kvtest::expectReadFails(4, bad, mgr, "size");
}

// Texture data is left out of PRC text when the writer excludes it, for raw
// and JPEG mipmaps alike; such text cannot stand in for the pixels, so
// parsing it back is refused and the mipmap keeps its image.
TEST(Mipmap, PrcCanLeaveOutTextureData)
{
    plResManager mgr;
    plMipmap raw;
    raw.init("Raw");
    raw.Create(8, 8, 4, plBitmap::kUncompressed, plBitmap::kRGB8888, 0);
    plMipmap jpeg;
    jpeg.init("Photo");
    jpeg.Create(16, 8, 0, plBitmap::kJPEGCompression, 0, 0);
    const uint8_t grey[3] = { 90, 90, 90 };
    const std::vector<uint8_t> color = makeJPEG(16, 8, 3, grey);
    jpeg.setImageJPEG(color.data(), color.size());
    for (plMipmap* mip : { &raw, &jpeg }) {
        hsRAMStream S;
        {
            pfPrcHelper prc(&S);
            prc.exclude(pfPrcHelper::kExcludeTextureData);
            mip->prcWrite(&prc);
        }
        const std::string text(reinterpret_cast<const char*>(S.data()), S.size());
        // The tags are searched for without their closing bracket, so an element with attributes
        // would be found too.
        for (const char* element : { "<ImageData", "<JPEGImage", "<JPEGAlpha" })
            EXPECT_EQ(text.find(element), std::string::npos) << text;
        EXPECT_NE(text.find("<MipmapParams"), std::string::npos) << text;
        EXPECT_NE(text.find("Texture data excluded"), std::string::npos) << text;
        // The counterpart without the exclusion: the same mipmap does write its image, so the
        // absence above is due to the exclusion.
        EXPECT_NE(
            kvtest::prcOf(mip).find(mip == &raw ? "<ImageData" : "<JPEGImage"), std::string::npos);
        kvtest::expectParseFails(mip, text, mgr, "holds no image data");

        // The whole body as raw bytes holds the image too.
        const std::vector<uint8_t> body = kvtest::bodyOf(mip, mgr);
        std::string hex;
        for (uint8_t b : body)
            hex += plString::Format("%02X", b).str();
        // Size counts bytes, while the hex text has two characters for each.
        kvtest::parseInto(mip,
            "<plMipmap><RawData Size=\"" + std::to_string(body.size()) + "\">" + hex
                + "</RawData></plMipmap>",
            mgr);
        EXPECT_EQ(kvtest::bodyOf(mip, mgr), body);
    }
}

TEST(Mipmap, JPEGImagesDecodeIntoPixels)
{
    plResManager mgr;
    plMipmap mip;
    mip.init("Photo");
    // The JPEG bytes are set separately, but the size is fixed here, and images given later have
    // to match it.
    mip.Create(16, 8, 0, plBitmap::kJPEGCompression, 0, 0);
    const uint8_t orange[3] = { 250, 120, 10 };
    const uint8_t half[1] = { 128 };
    const std::vector<uint8_t> color = makeJPEG(16, 8, 3, orange);
    const std::vector<uint8_t> alpha = makeJPEG(16, 8, 1, half);
    mip.setImageJPEG(color.data(), color.size());
    mip.setAlphaJPEG(alpha.data(), alpha.size());
    std::vector<uint8_t> rgb(16 * 8 * 3);
    mip.extractColorData(rgb.data(), rgb.size());
    // JPEG is lossy even for a flat colour, so a few steps of difference are allowed.
    EXPECT_NEAR(rgb[0], 250, 3);
    EXPECT_NEAR(rgb[1], 120, 3);
    EXPECT_NEAR(rgb[2], 10, 3);
    std::vector<uint8_t> a(16 * 8);
    mip.extractAlphaData(a.data(), a.size());
    EXPECT_NEAR(a[5], 128, 2);

    // The stored JPEG bytes travel in the body; reading decodes them again.
    const std::vector<uint8_t> body = kvtest::bodyOf(&mip, mgr);
    std::unique_ptr<plCreatable> copy = kvtest::readBody(4, body, mgr);
    // No tolerance here: both sides decode the same stored bytes.
    EXPECT_EQ(levelPixels(*plMipmap::Convert(copy.get()), 0), levelPixels(mip, 0));

    // A broken or mis-sized image is refused and the old one kept.
    const std::vector<uint8_t> before = levelPixels(mip, 0);
    // Forty bytes keep the start of a real JPEG, so the failure comes further in than a check of
    // the first bytes.
    std::vector<uint8_t> broken(color.begin(), color.begin() + 40);
    EXPECT_THROW(mip.setImageJPEG(broken.data(), broken.size()), hsBadParamException);
    const std::vector<uint8_t> small = makeJPEG(4, 4, 3, orange);
    EXPECT_THROW(mip.setImageJPEG(small.data(), small.size()), hsBadParamException);
    // The stored JPEG and the decoded pixels are compared separately, because a setter could
    // replace one of them before it throws.
    EXPECT_EQ(mip.getJPEGImage(), color);
    EXPECT_EQ(levelPixels(mip, 0), before);
}

/// w x h pixels of `components` bytes whose values run smoothly across
/// the picture and differ from channel to channel.
std::vector<uint8_t> gradient(unsigned w, unsigned h, int components)
{
    // Multiplying before dividing keeps the integer steps: at a width of 24, x = 1 adds 255 / 24 =
    // 10, where 1 / 24 would be 0. Sums past 255 wrap: at 24x8, the last pixel's third channel is
    // 244 + 52 + 180 = 476, stored as 220.
    std::vector<uint8_t> pixels;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c)
                pixels.push_back(uint8_t((x * 255 / w + y * 60 / h + unsigned(c) * 90) % 256));
    return pixels;
}

int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // 256 is more than two bytes can differ by, so a wrong size fails any tolerance the tests use.
    // It also keeps the loop within both buffers.
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

TEST(JPEGCodec, EncodesNearThePixelsAndReadsSizesFromTheHeaderAlone)
{
    for (int components : { 3, 1 }) {
        const std::vector<uint8_t> pixels = gradient(24, 8, components);
        const std::vector<uint8_t> jpeg = plJPEGCodec::Encode(pixels.data(), 24, 8, components);
        const plJPEGCodec::Header header = plJPEGCodec::ReadHeader(jpeg.data(), jpeg.size());
        EXPECT_EQ(header.width, 24u);
        EXPECT_EQ(header.height, 8u);
        EXPECT_EQ(header.components, components);
        EXPECT_LE(largestDifference(
                      plJPEGCodec::Decode(jpeg.data(), jpeg.size(), 24, 8, components), pixels),
            5);
        // Swapped sides have the same number of pixels, so a check of the total size alone would
        // let this through.
        EXPECT_THROW(
            plJPEGCodec::Decode(jpeg.data(), jpeg.size(), 8, 24, components), hsBadParamException);
    }

    // A frame header that claims 60000 x 60000 pixels is read without the
    // image being decoded.
    const uint8_t grey[1] = { 77 };
    std::vector<uint8_t> huge = makeJPEG(16, 16, 1, grey);
    // FF C0 marks a baseline frame header. Two length bytes and one precision byte follow, so the
    // height is at +5 and +6 and the width at +7 and +8, high byte first; 0xEA60 is 60000.
    const uint8_t baseline[2] = { 0xFF, 0xC0 };
    const size_t frame
        = size_t(std::search(huge.begin(), huge.end(), std::begin(baseline), std::end(baseline))
            - huge.begin());
    // A failed search yields the end of the data, which this stops before the writes below go out
    // of bounds.
    ASSERT_LT(frame + 9, huge.size());
    huge[frame + 5] = huge[frame + 7] = 0xEA;
    huge[frame + 6] = huge[frame + 8] = 0x60;
    const plJPEGCodec::Header header = plJPEGCodec::ReadHeader(huge.data(), huge.size());
    EXPECT_EQ(header.width, 60000u);
    EXPECT_EQ(header.height, 60000u);
    // The size asked for, 16x16, no longer agrees with the header, so decoding is refused and 3.6
    // billion pixels need not be allocated.
    EXPECT_THROW(plJPEGCodec::Decode(huge.data(), huge.size(), 16, 16, 1), hsBadParamException);

    const std::vector<uint8_t> junk(300, 'x');
    // Empty input, too little for a header, and enough bytes that are no JPEG.
    for (size_t size : { size_t(0), size_t(2), junk.size() })
        EXPECT_THROW(plJPEGCodec::ReadHeader(junk.data(), size), hsBadParamException);
    // Cut after 40 bytes, before a complete image can be there.
    EXPECT_THROW(plJPEGCodec::Decode(huge.data(), 40, 16, 16, 1), hsBadParamException);
}

// A JPEG mipmap is stored as JPEG images alone: colour and alpha given as
// pixels become such images, so what a page holds after they are set is
// what reads back.
TEST(Mipmap, ColourAndAlphaGivenToAJPEGMipmapAreStoredAsJPEGImages)
{
    plResManager mgr;
    plMipmap mip;
    mip.init("Photo");
    mip.Create(24, 8, 0, plBitmap::kJPEGCompression, 0, 0);
    // Before any image it is white and opaque, as it reads back.
    EXPECT_EQ(levelPixels(mip, 0), std::vector<uint8_t>(24 * 8 * 4, 255));
    const std::vector<uint8_t> rgb = gradient(24, 8, 3);
    const std::vector<uint8_t> alpha = gradient(24, 8, 1);
    // Pixels are encoded when they are set, so what is extracted below has already been through
    // JPEG and is only near the input.
    mip.setColorData(rgb.data(), rgb.size());
    mip.setAlphaData(alpha.data(), alpha.size());
    EXPECT_FALSE(mip.getJPEGImage().empty());
    EXPECT_FALSE(mip.getJPEGAlpha().empty());
    std::vector<uint8_t> color(rgb.size()), a(alpha.size());
    mip.extractColorData(color.data(), color.size());
    mip.extractAlphaData(a.data(), a.size());
    EXPECT_LE(largestDifference(color, rgb), 5);
    EXPECT_LE(largestDifference(a, alpha), 5);

    std::unique_ptr<plCreatable> copy = kvtest::readBody(4, kvtest::bodyOf(&mip, mgr), mgr);
    // Both mipmaps decode the same stored images, so the pixels have to be equal and not just
    // close.
    EXPECT_EQ(levelPixels(*plMipmap::Convert(copy.get()), 0), levelPixels(mip, 0));

    // A JPEG alpha given after colour pixels keeps the colour.
    const uint8_t half[1] = { 128 };
    const std::vector<uint8_t> alphaJPEG = makeJPEG(24, 8, 1, half);
    mip.setAlphaJPEG(alphaJPEG.data(), alphaJPEG.size());
    std::vector<uint8_t> kept(rgb.size());
    mip.extractColorData(kept.data(), kept.size());
    // Compared with the decoded colour from before, not with the original pixels: setting the
    // alpha must not encode the colour a second time.
    EXPECT_EQ(kept, color);
}

TEST(DDSurface, ExportedTexturesReadBackWithEveryLevel)
{
    for (uint8_t type : { plBitmap::kDXT1, plBitmap::kDXT5 }) {
        plMipmap mip;
        mip.Create(32, 16, 4, plBitmap::kDirectXCompression, 0, type);
        // Any bytes will do, since the blocks are copied and not decoded.
        for (size_t i = 0; i < mip.fImageData.size(); ++i)
            mip.fImageData[i] = uint8_t(i * 13 + 1);
        plDDSurface dds;
        dds.setFromMipmap(&mip);
        hsRAMStream stream;
        dds.write(&stream);
        // Writing leaves the position at the end, so the stream has to go back to the start before
        // reading.
        stream.seek(0);
        plDDSurface back;
        back.read(&stream);
        EXPECT_EQ(back.fWidth, 32u);
        EXPECT_EQ(back.fMipmapCount, 4u);
        std::unique_ptr<plMipmap> made(back.createMipmap());
        EXPECT_EQ(made->getNumLevels(), 4u);
        // The mipmap is built from the file alone, so the DXT type has to come back out of the
        // header. The two types differ in block size, which would also upset the level sizes.
        EXPECT_EQ(made->fSubType, type);
        EXPECT_EQ(made->fImageData, mip.fImageData);
    }
    plMipmap raw;
    raw.Create(4, 2, 2, plBitmap::kUncompressed, plBitmap::kRGB8888, 0);
    raw.fImageData[0] = 9;
    plDDSurface dds;
    // Skips the stream: this covers the conversion of uncompressed pixels in both directions, over
    // two levels.
    dds.setFromMipmap(&raw);
    std::unique_ptr<plMipmap> made(dds.createMipmap());
    EXPECT_EQ(made->fImageData, raw.fImageData);
}

TEST(DDSurface, BadFilesAreRefused)
{
    hsRAMStream junk;
    // The first four bytes are not the DDS signature, so read itself has to throw.
    junk.writeInt(0x12345678);
    junk.seek(0);
    plDDSurface dds;
    EXPECT_THROW(dds.read(&junk), hsException);

    plMipmap mip;
    mip.Create(64, 64, 1, plBitmap::kDirectXCompression, 0, plBitmap::kDXT5);
    plDDSurface full;
    full.setFromMipmap(&mip);
    hsRAMStream stream;
    full.write(&stream);
    // Cut the data short: the header promises more than the file holds.
    hsRAMStream cut;
    // One 64x64 DXT5 level is 16 x 16 blocks of 16 bytes, 4096 in all. The missing 100 bytes are
    // therefore pixel data, and the header stays whole.
    cut.write(stream.size() - 100, stream.data());
    cut.seek(0);
    plDDSurface shortFile;
    // Reading accepts the short file; the missing data is noticed when a mipmap is made from it.
    shortFile.read(&cut);
    EXPECT_THROW(shortFile.createMipmap(), hsBadParamException);
    // A width this large can overflow a 32-bit size calculation, and a wrapped result could look
    // as if it fitted.
    shortFile.fWidth = 0x7FFFFFFF;
    EXPECT_THROW(shortFile.createMipmap(), hsBadParamException);

    // Six faces or slices are no single texture.
    plDDSurface cube;
    cube.fFlags = 0x100F;
    cube.fWidth = cube.fHeight = 4;
    cube.fPFFlags = 0x41;
    cube.fBitCount = 32;
    cube.fRBitMask = 0xFF0000;
    cube.fGBitMask = 0xFF00;
    cube.fBBitMask = 0xFF;
    cube.fABitMask = 0xFF000000;
    cube.fCaps2 = 0xFE00;
    // All six faces of 4x4 pixels at four bytes are present, 384 bytes, so too little data cannot
    // be the reason for the refusal.
    const std::vector<uint8_t> faces(6 * 4 * 4 * 4);
    cube.setData(faces.size(), faces.data());
    // Differs from the cube in the capability bits only, so these decide which message comes.
    plDDSurface volume = cube;
    volume.fCaps2 = plDDSurface::DDSCAPS2_VOLUME;
    const std::pair<const plDDSurface*, const char*> refused[] = {
        { &cube, "holds a cube map" },
        { &volume, "holds a volume texture" },
    };
    for (const auto& file : refused) {
        try {
            // If no exception comes, the returned mipmap is freed and the next line reports the
            // failure.
            delete file.first->createMipmap();
            ADD_FAILURE() << file.second;
        } catch (const hsBadParamException& ex) {
            EXPECT_NE(std::string(ex.what()).find(file.second), std::string::npos) << ex.what();
        }
    }
}

TEST(DDSurface, PixelsWithoutAlphaImportOpaque)
{
    plDDSurface xrgb;
    xrgb.fFlags = 0x100F;
    xrgb.fWidth = 2;
    xrgb.fHeight = 1;
    xrgb.fPFFlags = plDDSurface::DDPF_RGB;
    xrgb.fBitCount = 32;
    xrgb.fRBitMask = 0xFF0000;
    xrgb.fGBitMask = 0xFF00;
    xrgb.fBBitMask = 0xFF;
    // The masks put blue first, then green, red and an unused byte of 0. No alpha mask is set, so
    // that byte must not be taken as alpha, which would make the image fully transparent; it
    // becomes 255.
    const uint8_t pixels[8] = { 1, 2, 3, 0, 4, 5, 6, 0 };
    xrgb.setData(sizeof(pixels), pixels);
    std::unique_ptr<plMipmap> made(xrgb.createMipmap());
    EXPECT_EQ(made->fImageData, (std::vector<uint8_t> { 1, 2, 3, 255, 4, 5, 6, 255 }));
}

TEST(CubicEnvironmap, SixFacesRoundTrip)
{
    plResManager mgr;
    plCubicEnvironmap cube;
    cube.init("Sky");
    for (size_t i = 0; i < plCubicEnvironmap::kNumFaces; ++i) {
        cube.getFace(i)->Create(4, 4, 1, plBitmap::kUncompressed, plBitmap::kRGB8888, 0);
        // Each face gets its own first byte, 1 to 6, so faces that change places would be noticed.
        cube.getFace(i)->fImageData[0] = uint8_t(i + 1);
    }
    // The faces are 0 to 5; an index past them gives null and does not throw.
    EXPECT_EQ(cube.getFace(6), nullptr);
    const std::vector<uint8_t> body = kvtest::bodyOf(&cube, mgr);
    std::unique_ptr<plCreatable> copy = kvtest::readBody(5, body, mgr);
    EXPECT_EQ(kvtest::bodyOf(copy.get(), mgr), body);
    const std::string text = kvtest::prcOf(&cube);
    kvtest::parseInto(&cube, text, mgr);
    EXPECT_EQ(kvtest::bodyOf(&cube, mgr), body);
    EXPECT_EQ(cube.getFace(5)->fImageData[0], 6);
}

TEST(DynamicTextMap, BodyAndTextRoundTrip)
{
    plResManager mgr;
    plDynamicTextMap map;
    map.init("Sign");
    map.fFlags = 0x1201;
    // The largest positive 32-bit signed value, and so the upper end of what is accepted.
    map.fWidth = 0x7FFFFFFF;
    map.fHeight = 96;
    map.fHasAlpha = true;
    kvtest::expectRoundTrips(&map, mgr);
    kvtest::expectTruncationsFail(&map, mgr);

    // The body is the bitmap part, then width, height and has-alpha.
    const std::vector<uint8_t> body = kvtest::bodyOf(&map, mgr);
    // Nine bytes: two 32-bit sizes and one for the flag.
    const size_t start = body.size() - 9;
    EXPECT_EQ(std::vector<uint8_t>(body.begin() + long(start), body.end()),
        (kvtest::Bytes().u32(0x7FFFFFFF).u32(96).u8(1).data));
    std::unique_ptr<plCreatable> copy = kvtest::readBody(173, body, mgr);
    const plDynamicTextMap* read = plDynamicTextMap::Convert(copy.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fFlags, 0x1201);
    EXPECT_EQ(read->fWidth, 0x7FFFFFFF);
    EXPECT_EQ(read->fHeight, 96);
    EXPECT_TRUE(read->fHasAlpha);
    // The class is a bitmap but not a mipmap, so code that expects pixel levels gets null from the
    // conversion.
    EXPECT_FALSE(plMipmap::Convert(copy.get(), false));
    EXPECT_TRUE(plBitmap::Convert(copy.get(), false));
}

TEST(DynamicTextMap, CorruptBodiesAndTextAreRefused)
{
    plResManager mgr;
    plDynamicTextMap map;
    map.init("Sign");
    map.fWidth = 64;
    map.fHeight = 32;
    const std::vector<uint8_t> body = kvtest::bodyOf(&map, mgr);
    // As above, the last nine bytes are width, height and has-alpha, so the width starts here and
    // the height four bytes on.
    const size_t widthAt = body.size() - 9;

    std::vector<uint8_t> negative = body;
    // The top byte of the little-endian width: 64 becomes 0x80000040, which is negative as a
    // signed value. The same is done to the height below, at +7.
    negative[widthAt + 3] = 0x80;
    kvtest::expectReadFails(173, negative, mgr, "size out of range");
    negative = body;
    negative[widthAt + 7] = 0xFF;
    kvtest::expectReadFails(173, negative, mgr, "size out of range");
    std::vector<uint8_t> badAlpha = body;
    // The has-alpha byte may be 0 or 1; 2 is the first value refused.
    badAlpha.back() = 2;
    kvtest::expectReadFails(173, badAlpha, mgr, "has-alpha");

    const std::string text = kvtest::prcOf(&map);
    const size_t at = text.find("Width=\"64\"");
    ASSERT_NE(at, std::string::npos) << text;
    // 2147483648 is 2^31, one more than the largest width accepted. A parser that wrapped it would
    // end up with a negative number.
    for (const char* width : { "Width=\"-1\"", "Width=\"2147483648\"" }) {
        std::string bad = text;
        // Ten is the length of Width="64" with its quotes, so exactly that attribute is exchanged.
        bad.replace(at, 10, width);
        kvtest::expectParseFails(&map, bad, mgr, "size out of range");
    }
    std::string badBool = text;
    // The flag was never set, so the text says False. Should it not be found, replace throws and
    // the test fails instead of parsing unchanged text.
    badBool.replace(badBool.find("HasAlpha=\"False\""), 16, "HasAlpha=\"maybe\"");
    kvtest::expectParseFails(&map, badBool, mgr, "HasAlpha");
}
