// DDS surfaces: read the file, build the mipmap it describes and decompress
// every level, as the texture import does; then export that mipmap as a DDS
// file again and import the export: the same image must come back. A
// surface of another format is taken as the JPEG import takes its colour
// (R,G,B bytes) and alpha (grey bytes) files.

#include "FuzzSupport.h"

#include "Debug/hsExceptions.h"
#include "Objects/Bitmap/plDDSurface.h"
#include "Objects/Bitmap/plMipmap.h"
#include "Stream/hsRAMStream.h"
#include "Stream/hsViewStream.h"

#include <memory>

namespace {

void importAsJPEG(const plDDSurface& dds)
{
    const size_t pixels = size_t(dds.fWidth) * dds.fHeight;
    if (dds.data().size() < pixels * 3)
        return;
    plMipmap mip;
    try {
        dds.checkSingleImage();
        mip.Create(dds.fWidth, dds.fHeight, 0, plBitmap::kJPEGCompression, 0, 0);
        mip.setColorData(dds.data().data(), pixels * 3);
        mip.setAlphaData(dds.data().data(), pixels);
    } catch (const hsException&) {
        return;
    }
    std::vector<uint8_t> decoded(mip.GetUncompressedSize(0));
    mip.DecompressImage(0, decoded.data(), decoded.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plDDSurface dds;
    std::unique_ptr<plMipmap> mip;
    try {
        hsViewStream S(data, size);
        dds.read(&S);
    } catch (const hsException&) {
        return 0;
    }
    try {
        mip.reset(dds.createMipmap());
    } catch (const hsException&) {
        importAsJPEG(dds);
        return 0;
    }

    std::vector<uint8_t> pixels;
    try {
        for (size_t level = 0; level < mip->getNumLevels(); ++level) {
            pixels.assign(mip->GetUncompressedSize(level), 0);
            mip->DecompressImage(level, pixels.data(), pixels.size());
        }
    } catch (const hsException& e) {
        fuzz::Fail(
            "dds", std::string("a level of an imported mipmap does not decompress: ") + e.what());
    }

    try {
        plDDSurface exported;
        exported.setFromMipmap(mip.get());
        hsRAMStream S;
        exported.write(&S);
        S.rewind();
        plDDSurface back;
        back.read(&S);
        std::unique_ptr<plMipmap> again(back.createMipmap());
        if (again->fImageData != mip->fImageData || again->getNumLevels() != mip->getNumLevels())
            fuzz::Fail("dds", "an exported mipmap imports as another image");
    } catch (const hsException& e) {
        fuzz::Fail("dds", std::string("an exported mipmap does not import: ") + e.what());
    }
    return 0;
}
