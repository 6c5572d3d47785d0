#ifndef KORVANE_PLJPEGCODEC_H
#define KORVANE_PLJPEGCODEC_H

#include <cstddef>
#include <cstdint>
#include <vector>

/// JPEG images in and out of memory, through libjpeg. Pixels are rows of
/// R,G,B bytes (3 components) or grey bytes (1 component). Bad data throws
/// hsBadParamException; nothing is printed.
class plJPEGCodec {
public:
    struct Header {
        uint32_t width = 0;
        uint32_t height = 0;
        int components = 0;
    };

    /// The image's size and component count from its header alone, so a
    /// caller can check them before anything is allocated for the pixels.
    static Header ReadHeader(const void* data, size_t size);
    /// The pixels as `components` (3 or 1) bytes each. The image must be
    /// width x height; that is checked before it is decoded.
    static std::vector<uint8_t> Decode(
        const void* data, size_t size, uint32_t width, uint32_t height, int components);
    /// A JPEG file of the pixels at the highest quality, without chroma
    /// subsampling, so what decodes again is as near the pixels as JPEG
    /// allows.
    static std::vector<uint8_t> Encode(
        const void* pixels, uint32_t width, uint32_t height, int components);
};

#endif
