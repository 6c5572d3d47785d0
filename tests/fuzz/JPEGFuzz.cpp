// JPEG import: the image's size from its header, then a new JPEG mipmap of
// that size decoding it (as the texture import's colorFromJPEG does), and
// the same file as that mipmap's alpha image (decoded as grey). The mipmap
// must then decompress, and save and read back with both images unchanged.

#include "FuzzSupport.h"

#include "Debug/hsExceptions.h"
#include "Objects/Bitmap/plJPEGCodec.h"
#include "Objects/Bitmap/plMipmap.h"
#include "ResManager/plResManager.h"
#include "Stream/hsRAMStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plMipmap mip;
    try {
        const plJPEGCodec::Header header = plJPEGCodec::ReadHeader(data, size);
        mip.Create(header.width, header.height, 0, plBitmap::kJPEGCompression, 0, 0);
        mip.setImageJPEG(data, size);
    } catch (const hsException&) {
        return 0;
    }
    try {
        mip.setAlphaJPEG(data, size);
    } catch (const hsException&) {
        // Refused as alpha: the colour image stays.
    }

    try {
        std::vector<uint8_t> pixels(mip.GetUncompressedSize(0));
        mip.DecompressImage(0, pixels.data(), pixels.size());

        plResManager mgr;
        hsRAMStream S(PlasmaVer::PotS);
        mip.write(&S, &mgr);
        S.rewind();
        plMipmap back;
        back.read(&S, &mgr);
        if (back.getJPEGImage() != mip.getJPEGImage() || back.getJPEGAlpha() != mip.getJPEGAlpha()
            || back.fImageData != mip.fImageData)
            fuzz::Fail("jpeg", "a JPEG mipmap reads back with other images or pixels");
    } catch (const hsException& e) {
        fuzz::Fail("jpeg",
            std::string("an imported JPEG mipmap does not save and read back: ") + e.what());
    }
    return 0;
}
