#ifndef KV_TESTS_JPEGFILE_H
#define KV_TESTS_JPEGFILE_H

#include <cstdint>
#include <vector>

/// JPEG files for tests, made with the system's libjpeg directly rather
/// than through the library's own codec, so that what the library reads
/// comes from a writer it does not share.
class JPEGFile {
public:
    /// A JPEG file of width x height pixels of `components` bytes each (3:
    /// R,G,B, 1: grey), row by row, at `quality`; progressive when asked.
    static std::vector<uint8_t> Encode(const uint8_t* pixels, unsigned width, unsigned height,
        int components, int quality, bool progressive = false);
};

#endif
