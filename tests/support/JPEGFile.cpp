/*
 * Compresses raw pixels into a JPEG held in memory, feeding libjpeg one row at a time.
 */
#include "JPEGFile.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

std::vector<uint8_t> JPEGFile::Encode(const uint8_t* pixels, unsigned width, unsigned height,
    int components, int quality, bool progressive)
{
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // The defaults depend on in_color_space, so it is set before; quality and progression change
    // those defaults and must follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are packed without padding: row 2 of a 5-pixel R,G,B image starts at byte 2 * 5 * 3
        // = 30.
        JSAMPROW row = const_cast<JSAMPROW>(
            pixels + size_t(info.next_scanline) * width * size_t(components));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    // libjpeg allocated this buffer with malloc because out began as null, so it is freed here
    // after the copy.
    free(out);
    return bytes;
}
