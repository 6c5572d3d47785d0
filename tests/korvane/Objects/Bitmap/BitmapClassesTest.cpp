#include "ObjectRoundTrip.h"
#include "Objects/Bitmap/plCubicEnvironmap.h"
#include "Objects/Bitmap/plDDSurface.h"
#include "Objects/Bitmap/plDynamicTextMap.h"
#include "Objects/Bitmap/plMipmap.h"

#include <cstdio>
#include <jpeglib.h>

namespace {

/// A JPEG image made with the system's libjpeg: w x h pixels of one colour.
std::vector<uint8_t> makeJPEG(unsigned w, unsigned h, int components, const uint8_t* color)
{
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(w) * size_t(components));
    for (unsigned x = 0; x < w; ++x)
        std::copy(color, color + components, row.begin() + long(x) * components);
    while (info.next_scanline < h) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    free(out);
    return bytes;
}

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
    dxt.Create(16, 8, 5, plBitmap::kDirectXCompression, 0, plBitmap::kDXT1);
    EXPECT_EQ(dxt.getNumLevels(), 5u);
    EXPECT_EQ(dxt.getLevelSize(0), 4u * 2 * 8);
    EXPECT_EQ(dxt.getLevelWidth(4), 1u);
    EXPECT_EQ(dxt.getLevelHeight(3), 1u);
    EXPECT_EQ(dxt.getLevelSize(4), 8u);
    EXPECT_EQ(dxt.GetUncompressedSize(1), 8u * 4 * 4);
    EXPECT_THROW(dxt.getLevelSize(5), hsBadParamException);

    plMipmap raw;
    raw.Create(4, 4, 0, plBitmap::kUncompressed, plBitmap::kRGB4444, 0);
    EXPECT_EQ(raw.getNumLevels(), 1u);
    EXPECT_EQ(raw.getLevelSize(0), 32u);
    EXPECT_THROW(raw.Create(0, 4, 1, 0, 0, 0), hsBadParamException);
    EXPECT_THROW(raw.Create(4, 4, 9, 0, 0, 0), hsBadParamException);
    EXPECT_THROW(raw.Create(4, 4, 1, plBitmap::kDirectXCompression, 0, 2), hsBadParamException);
}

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
    EXPECT_EQ(px[3 * 4 + 3], 0);
    EXPECT_EQ(px[4 * 4 + 2], 255); // pixel 4 has index 0

    plMipmap dxt5;
    dxt5.Create(4, 4, 1, plBitmap::kDirectXCompression, 0, plBitmap::kDXT5);
    dxt5.fImageData[0] = 200; // alpha 0
    dxt5.fImageData[1] = 100; // alpha 1, all indices 0
    const std::vector<uint8_t> a = levelPixels(dxt5, 0);
    EXPECT_EQ(a[3], 200);
}

TEST(Mipmap, BodiesAndTextRoundTripAndTruncationsFail)
{
    plResManager mgr;
    plMipmap mip;
    mip.init("Tex");
    mip.Create(8, 4, 3, plBitmap::kUncompressed, plBitmap::kRGB8888, 0);
    for (size_t i = 0; i < mip.fImageData.size(); ++i)
        mip.fImageData[i] = uint8_t(i * 7);
    mip.fFlags = 0x8001;
    const std::vector<uint8_t> body = kvtest::bodyOf(&mip, mgr);
    std::unique_ptr<plCreatable> copy = kvtest::readBody(4, body, mgr);
    EXPECT_EQ(kvtest::bodyOf(copy.get(), mgr), body);
    const std::string text = kvtest::prcOf(&mip);
    kvtest::parseInto(&mip, text, mgr);
    EXPECT_EQ(kvtest::bodyOf(&mip, mgr), body);
    kvtest::expectTruncationsFail(&mip, mgr);

    // A size field that does not match the format is refused.
    std::vector<uint8_t> bad = body;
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
        for (const char* element : { "<ImageData", "<JPEGImage", "<JPEGAlpha" })
            EXPECT_EQ(text.find(element), std::string::npos) << text;
        EXPECT_NE(text.find("<MipmapParams"), std::string::npos) << text;
        EXPECT_NE(text.find("Texture data excluded"), std::string::npos) << text;
        EXPECT_NE(kvtest::prcOf(mip).find(mip == &raw ? "<ImageData" : "<JPEGImage"),
            std::string::npos);
        kvtest::expectParseFails(mip, text, mgr, "holds no image data");

        // The whole body as raw bytes holds the image too.
        const std::vector<uint8_t> body = kvtest::bodyOf(mip, mgr);
        std::string hex;
        for (uint8_t b : body)
            hex += plString::Format("%02X", b).str();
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
    mip.Create(16, 8, 0, plBitmap::kJPEGCompression, 0, 0);
    const uint8_t orange[3] = { 250, 120, 10 };
    const uint8_t half[1] = { 128 };
    const std::vector<uint8_t> color = makeJPEG(16, 8, 3, orange);
    const std::vector<uint8_t> alpha = makeJPEG(16, 8, 1, half);
    mip.setImageJPEG(color.data(), color.size());
    mip.setAlphaJPEG(alpha.data(), alpha.size());
    std::vector<uint8_t> rgb(16 * 8 * 3);
    mip.extractColorData(rgb.data(), rgb.size());
    EXPECT_NEAR(rgb[0], 250, 3);
    EXPECT_NEAR(rgb[1], 120, 3);
    EXPECT_NEAR(rgb[2], 10, 3);
    std::vector<uint8_t> a(16 * 8);
    mip.extractAlphaData(a.data(), a.size());
    EXPECT_NEAR(a[5], 128, 2);

    // The stored JPEG bytes travel in the body; reading decodes them again.
    const std::vector<uint8_t> body = kvtest::bodyOf(&mip, mgr);
    std::unique_ptr<plCreatable> copy = kvtest::readBody(4, body, mgr);
    EXPECT_EQ(levelPixels(*plMipmap::Convert(copy.get()), 0), levelPixels(mip, 0));

    // A broken or mis-sized image is refused and the old one kept.
    const std::vector<uint8_t> before = levelPixels(mip, 0);
    std::vector<uint8_t> broken(color.begin(), color.begin() + 40);
    EXPECT_THROW(mip.setImageJPEG(broken.data(), broken.size()), hsBadParamException);
    const std::vector<uint8_t> small = makeJPEG(4, 4, 3, orange);
    EXPECT_THROW(mip.setImageJPEG(small.data(), small.size()), hsBadParamException);
    EXPECT_EQ(mip.getJPEGImage(), color);
    EXPECT_EQ(levelPixels(mip, 0), before);
}

TEST(DDSurface, ExportedTexturesReadBackWithEveryLevel)
{
    for (uint8_t type : { plBitmap::kDXT1, plBitmap::kDXT5 }) {
        plMipmap mip;
        mip.Create(32, 16, 4, plBitmap::kDirectXCompression, 0, type);
        for (size_t i = 0; i < mip.fImageData.size(); ++i)
            mip.fImageData[i] = uint8_t(i * 13 + 1);
        plDDSurface dds;
        dds.setFromMipmap(&mip);
        hsRAMStream stream;
        dds.write(&stream);
        stream.seek(0);
        plDDSurface back;
        back.read(&stream);
        EXPECT_EQ(back.fWidth, 32u);
        EXPECT_EQ(back.fMipmapCount, 4u);
        std::unique_ptr<plMipmap> made(back.createMipmap());
        EXPECT_EQ(made->getNumLevels(), 4u);
        EXPECT_EQ(made->fSubType, type);
        EXPECT_EQ(made->fImageData, mip.fImageData);
    }
    plMipmap raw;
    raw.Create(4, 2, 2, plBitmap::kUncompressed, plBitmap::kRGB8888, 0);
    raw.fImageData[0] = 9;
    plDDSurface dds;
    dds.setFromMipmap(&raw);
    std::unique_ptr<plMipmap> made(dds.createMipmap());
    EXPECT_EQ(made->fImageData, raw.fImageData);
}

TEST(DDSurface, BadFilesAreRefused)
{
    hsRAMStream junk;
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
    cut.write(stream.size() - 100, stream.data());
    cut.seek(0);
    plDDSurface shortFile;
    shortFile.read(&cut);
    EXPECT_THROW(shortFile.createMipmap(), hsBadParamException);
    shortFile.fWidth = 0x7FFFFFFF;
    EXPECT_THROW(shortFile.createMipmap(), hsBadParamException);
}

TEST(CubicEnvironmap, SixFacesRoundTrip)
{
    plResManager mgr;
    plCubicEnvironmap cube;
    cube.init("Sky");
    for (size_t i = 0; i < plCubicEnvironmap::kNumFaces; ++i) {
        cube.getFace(i)->Create(4, 4, 1, plBitmap::kUncompressed, plBitmap::kRGB8888, 0);
        cube.getFace(i)->fImageData[0] = uint8_t(i + 1);
    }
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
    map.fWidth = 0x7FFFFFFF;
    map.fHeight = 96;
    map.fHasAlpha = true;
    kvtest::expectRoundTrips(&map, mgr);
    kvtest::expectTruncationsFail(&map, mgr);

    // The body is the bitmap part, then width, height and has-alpha.
    const std::vector<uint8_t> body = kvtest::bodyOf(&map, mgr);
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
    const size_t widthAt = body.size() - 9;

    std::vector<uint8_t> negative = body;
    negative[widthAt + 3] = 0x80;
    kvtest::expectReadFails(173, negative, mgr, "size out of range");
    negative = body;
    negative[widthAt + 7] = 0xFF;
    kvtest::expectReadFails(173, negative, mgr, "size out of range");
    std::vector<uint8_t> badAlpha = body;
    badAlpha.back() = 2;
    kvtest::expectReadFails(173, badAlpha, mgr, "has-alpha");

    const std::string text = kvtest::prcOf(&map);
    const size_t at = text.find("Width=\"64\"");
    ASSERT_NE(at, std::string::npos) << text;
    for (const char* width : { "Width=\"-1\"", "Width=\"2147483648\"" }) {
        std::string bad = text;
        bad.replace(at, 10, width);
        kvtest::expectParseFails(&map, bad, mgr, "size out of range");
    }
    std::string badBool = text;
    badBool.replace(badBool.find("HasAlpha=\"False\""), 16, "HasAlpha=\"maybe\"");
    kvtest::expectParseFails(&map, badBool, mgr, "HasAlpha");
}
