/*
 * Finds a working ImageMagick convert once and runs it to turn image files into plain RGBA pixels.
 * read calls convert twice, first for the size and then for the pixels, and checks the second
 * answer against the first.
 */
#include "ImageMagick.h"

#include <sstream>
#include <unistd.h>

const std::string& ImageMagick::convertPath()
{
    // The search runs at the first call only; later calls get the same answer, also when nothing
    // was found.
    static const std::string path = [] {
        for (const char* candidate :
            { "/usr/bin/convert-im6.q16", "/usr/bin/convert-im6", "/usr/bin/convert" }) {
            if (access(candidate, X_OK) != 0)
                continue;
            const ToolResult version = runTool(candidate, { "-version" });
            if (version.exitCode == 0 && version.out.find("ImageMagick") != std::string::npos)
                return std::string(candidate);
        }
        return std::string();
    }();
    return path;
}

std::string ImageMagick::missingMessage()
{
    return "ImageMagick's convert (convert-im6.q16) is missing: install the imagemagick "
           "package (scripts/install-deps.sh does)";
}

ToolResult ImageMagick::convert(const std::vector<std::string>& args)
{
    if (convertPath().empty()) {
        // exitCode keeps its default of -1, so callers see a tool that did not run and find the
        // reason in err.
        ToolResult missing;
        missing.err = missingMessage();
        return missing;
    }
    return runTool(convertPath(), args);
}

ImageMagick::Image ImageMagick::read(const std::string& path)
{
    Image image;
    // The suffix [0] selects the first image; without it a file with several images would give
    // several sizes.
    const std::string first = path + "[0]";
    const ToolResult size = convert({ first, "-format", "%w %h", "info:" });
    std::istringstream dims(size.out);
    if (size.exitCode != 0 || !(dims >> image.width >> image.height)) {
        image.error = "ImageMagick cannot read " + path + ": " + size.err;
        return image;
    }
    const ToolResult pixels = convert({ first, "-depth", "8", "rgba:-" });
    // Four bytes a pixel: a 4 x 2 image must give exactly 32 bytes, or rgba stays empty.
    if (pixels.exitCode != 0 || pixels.out.size() != size_t(image.width) * image.height * 4) {
        image.error = "ImageMagick cannot decode " + path + ": " + pixels.err;
        return image;
    }
    image.rgba.assign(pixels.out.begin(), pixels.out.end());
    return image;
}
