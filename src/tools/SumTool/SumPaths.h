#ifndef SUMTOOL_SUMPATHS_H
#define SUMTOOL_SUMPATHS_H

#include "Util/plString.h"

/// The path rules of SumTool. Sum files store paths with '\' separators; on
/// the command line both '/' and '\' are taken, and Korvane's file calls map
/// '\' back to the platform's separator.

/// `path` with every '/' turned into '\'.
plString normalizeSeparators(const plString& path);

/// True when the two paths are the same but for their separators: sum
/// files written by other tools, or with -old, use '/'.
bool sameSumPath(const plString& a, const plString& b);

/// The path stored for a file inserted with -i, from its file name and
/// suffix (exact, case-sensitive). With `oldFormat` (before Path of the
/// Shell) the separator is '/' and page files are stored by their bare name.
plString sumEntryPath(const plString& path, bool oldFormat);

/// The folder that holds `path` ('\' separators), ending with '\', or empty
/// for the current folder. A drive root is its own parent; the parent of
/// the current folder is "..\".
plString parentFolder(const plString& path);

/// Where the file of an entry is: `prefix` (a folder ending with a separator,
/// or empty) followed by `entryPath`, or else the same below the parent of
/// `prefix`. Returns the path found, or empty when the file is missing.
plString locateSumEntryFile(const plString& entryPath, const plString& prefix);

#endif
