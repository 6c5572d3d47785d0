#include "Objects/Bitmap/plJPEGCodec.h"

#include "Debug/hsExceptions.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& message)
{
    throw hsBadParamException(__FILE__, __LINE__, message);
}

/// libjpeg reports a fatal error by calling error_exit, which must not
/// return; this one jumps back to the trap with the message kept.
struct ErrorTrap {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];

    explicit ErrorTrap(jpeg_common_struct* info)
    {
        info->err = jpeg_std_error(&mgr);
        mgr.error_exit = &ErrorTrap::exit;
        // Warnings (a truncated image, say) would go to the terminal.
        mgr.output_message = [](j_common_ptr) {};
        message[0] = '\0';
    }

    static void exit(j_common_ptr info)
    {
        ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(info->err);
        (*info->err->format_message)(info, trap->message);
        std::longjmp(trap->jump, 1);
    }
};

/// Runs work; false when libjpeg jumped out of it with an error. A jump
/// skips destructors, so work holds no object that has one: it only calls
/// libjpeg and writes through what it captured.
template <class Work> bool trapped(ErrorTrap& trap, Work&& work)
{
    if (setjmp(trap.jump))
        return false;
    work();
    return true;
}

/// Destroys a libjpeg object however its work ended (a zeroed object that
/// was never created is safe to destroy).
struct Destroyer {
    jpeg_common_struct* info;
    ~Destroyer() { jpeg_destroy(info); }
};

void readHeader(jpeg_decompress_struct& info, const void* data, size_t size)
{
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
}

} // namespace

plJPEGCodec::Header plJPEGCodec::ReadHeader(const void* data, size_t size)
{
    if (size == 0)
        fail("Empty JPEG image");
    jpeg_decompress_struct info {};
    ErrorTrap trap(reinterpret_cast<jpeg_common_struct*>(&info));
    Destroyer destroyer { reinterpret_cast<jpeg_common_struct*>(&info) };
    Header header;
    if (!trapped(trap, [&] {
            readHeader(info, data, size);
            header.width = info.image_width;
            header.height = info.image_height;
            header.components = info.num_components;
        }))
        fail(std::string("Bad JPEG image: ") + trap.message);
    return header;
}

std::vector<uint8_t> plJPEGCodec::Decode(
    const void* data, size_t size, uint32_t width, uint32_t height, int components)
{
    if (size == 0)
        fail("Empty JPEG image");
    if (components != 1 && components != 3)
        fail("A JPEG image is decoded as grey or R,G,B pixels");
    jpeg_decompress_struct info {};
    ErrorTrap trap(reinterpret_cast<jpeg_common_struct*>(&info));
    Destroyer destroyer { reinterpret_cast<jpeg_common_struct*>(&info) };
    std::vector<uint8_t> pixels;
    bool sizeMatches = true;
    if (!trapped(trap, [&] {
            readHeader(info, data, size);
            // Checked before decoding starts: a progressive image makes
            // libjpeg hold all of its coefficients.
            if (info.image_width != width || info.image_height != height) {
                sizeMatches = false;
                return;
            }
            info.out_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
            jpeg_start_decompress(&info);
            if (info.output_components != components) {
                sizeMatches = false;
                return;
            }
            pixels.resize(size_t(width) * height * size_t(components));
            while (info.output_scanline < info.output_height) {
                JSAMPROW row
                    = pixels.data() + size_t(info.output_scanline) * width * size_t(components);
                jpeg_read_scanlines(&info, &row, 1);
            }
            jpeg_finish_decompress(&info);
        }))
        fail(std::string("Bad JPEG image: ") + trap.message);
    if (!sizeMatches)
        fail("The JPEG image does not match the mipmap's size");
    return pixels;
}

std::vector<uint8_t> plJPEGCodec::Encode(
    const void* pixels, uint32_t width, uint32_t height, int components)
{
    if (components != 1 && components != 3)
        fail("A JPEG image is made of grey or R,G,B pixels");
    if (width == 0 || height == 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        fail("JPEG image size out of range");
    jpeg_compress_struct info {};
    ErrorTrap trap(reinterpret_cast<jpeg_common_struct*>(&info));
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    bool ok = false;
    {
        Destroyer destroyer { reinterpret_cast<jpeg_common_struct*>(&info) };
        ok = trapped(trap, [&] {
            jpeg_create_compress(&info);
            jpeg_mem_dest(&info, &out, &outSize);
            info.image_width = width;
            info.image_height = height;
            info.input_components = components;
            info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
            jpeg_set_defaults(&info);
            jpeg_set_quality(&info, 100, TRUE);
            info.optimize_coding = TRUE;
            for (int i = 0; i < info.num_components; ++i) {
                info.comp_info[i].h_samp_factor = 1;
                info.comp_info[i].v_samp_factor = 1;
            }
            jpeg_start_compress(&info, TRUE);
            const uint8_t* in = static_cast<const uint8_t*>(pixels);
            while (info.next_scanline < info.image_height) {
                JSAMPROW row = const_cast<uint8_t*>(in)
                    + size_t(info.next_scanline) * width * size_t(components);
                jpeg_write_scanlines(&info, &row, 1);
            }
            jpeg_finish_compress(&info);
        });
    }
    // The buffer is the caller's only once the image is finished; after an
    // error out may name one libjpeg has already replaced, so it is left.
    if (!ok)
        fail(std::string("Cannot encode the JPEG image: ") + trap.message);
    std::vector<uint8_t> bytes(out, out + outSize);
    std::free(out);
    return bytes;
}
