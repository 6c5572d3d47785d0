#ifndef KV_TOOLS_TOOLPATHS_H
#define KV_TOOLS_TOOLPATHS_H

#include <string>

/// Path pieces for the console tools. Paths may use '/' or '\' as
/// separators; built paths use '/'.
namespace ToolPaths {

/// The path up to and including its last separator ("" when it has none).
std::string Folder(const std::string& path);
/// The part after the last separator.
std::string FileName(const std::string& path);
/// The file name's suffix from its last '.', the '.' included ("" when the
/// file name has no '.').
std::string Suffix(const std::string& path);
/// The path with the file name's suffix replaced (or `suffix` appended when
/// it has none).
std::string ReplaceSuffix(const std::string& path, const std::string& suffix);
/// True when every component fits the platform's name limit and the whole
/// path its path limit.
bool FitsPlatform(const std::string& path);

} // namespace ToolPaths

#endif
