#ifndef FW_FORMATS_SAFEFILEREPLACE_H
#define FW_FORMATS_SAFEFILEREPLACE_H

#include "Util/plString.h"

#include <string>

/// Replaces a file without destroying the old one before the new one is
/// complete. The caller writes the new contents to tempPath() (a fresh file
/// beside the target), closes it, then calls commit(), which flushes it to
/// disk and renames it over the target. A replacement that is not committed
/// is removed when the object goes away, so a failed write leaves the old
/// file untouched and no stray file behind.
///
/// Paths may use '/' or '\' as separators. A target that is a symbolic link
/// is replaced at the file it points to, so the link survives. The new file
/// keeps the permission bits of the file it replaces.
class SafeFileReplace {
public:
    explicit SafeFileReplace(const plString& target);
    ~SafeFileReplace();
    SafeFileReplace(const SafeFileReplace&) = delete;
    SafeFileReplace& operator=(const SafeFileReplace&) = delete;

    /// Creates the temporary file; false when its folder does not take it.
    bool begin();
    /// The temporary file to write; empty before begin() succeeded.
    plString tempPath() const { return plString(fTemp); }
    /// Puts the temporary file in place of the target. Throws hsFileException
    /// (and keeps the old file) when that fails.
    void commit();
    /// Removes the temporary file; the target stays as it was.
    void discard();

private:
    std::string fTarget;
    std::string fTemp;
};

#endif
