#ifndef KV_TESTS_IMAGEMAGICK_H
#define KV_TESTS_IMAGEMAGICK_H

#include "ToolRun.h"

#include <cstdint>
#include <string>
#include <vector>

/// Debian's ImageMagick 6 (package imagemagick), the outside judge of the
/// texture files the project reads and writes: tests make their input
/// files with it and decode what the project wrote with it.
class ImageMagick {
public:
    /// 8-bit R,G,B,A pixels, row by row.
    struct Image {
        unsigned width = 0;
        unsigned height = 0;
        std::vector<uint8_t> rgba;
        /// Why the file could not be read; empty when it was.
        std::string error;
    };

    /// The real convert program, or empty when ImageMagick is not installed.
    /// A convert on PATH may be a stand-in of the machine's (one ahead of
    /// Debian's in /usr/local/bin), so the Debian names are tried first and
    /// each candidate must call itself ImageMagick.
    static const std::string& convertPath();
    /// What to tell when convertPath is empty.
    static std::string missingMessage();
    /// Runs convert with args.
    static ToolResult convert(const std::vector<std::string>& args);
    /// The first image of the file (the top level of a DDS chain) as R,G,B,A
    /// (opaque where the file has no alpha, grey in all three colours).
    static Image read(const std::string& path);
};

#endif
