/*
 * Cuts paths up as plain text, without asking the file system. The suffix functions work on the
 * result of FileName, so a dot in a folder name is not taken for a suffix: "a.b/c" with ".prc"
 * becomes "a.b/c.prc".
 */
#include "ToolPaths.h"

#include <climits>

namespace ToolPaths {

std::string Folder(const std::string& path)
{
    size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string FileName(const std::string& path)
{
    size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string Suffix(const std::string& path)
{
    std::string name = FileName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ReplaceSuffix(const std::string& path, const std::string& suffix)
{
    std::string folder = Folder(path);
    std::string name = FileName(path);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return folder + name + suffix;
}

bool FitsPlatform(const std::string& path)
{
    // PATH_MAX counts the terminating null, so a path of exactly that size is too long; NAME_MAX
    // does not, so a component may reach it.
    if (path.size() >= PATH_MAX)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (end - start > NAME_MAX)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace ToolPaths
