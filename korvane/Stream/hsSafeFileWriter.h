#ifndef KORVANE_HSSAFEFILEWRITER_H
#define KORVANE_HSSAFEFILEWRITER_H

#include "Stream/hsFileStream.h"

#include <string>

/// Writes a file without ever destroying the old one before the new one is
/// complete: the data goes to a temporary file beside the target, and
/// `commit` closes it and renames it over the target (keeping the old
/// file's permissions). A writer destroyed without `commit` removes the
/// temporary file and leaves the target as it was.
class hsSafeFileWriter {
public:
    /// Creates the temporary file; hsFileException when it cannot. With
    /// `openStream` false only the temporary name is chosen, for a writer
    /// that creates `tempPath()` itself (an encrypted stream, say).
    explicit hsSafeFileWriter(
        const plString& path, PlasmaVer version = PlasmaVer::pvUnknown, bool openStream = true);
    ~hsSafeFileWriter();
    hsSafeFileWriter(const hsSafeFileWriter&) = delete;
    hsSafeFileWriter& operator=(const hsSafeFileWriter&) = delete;

    hsFileStream* stream() { return &fStream; }
    /// Closes the temporary file and renames it over the target; throws
    /// hsFileException (and removes the temporary file) on failure.
    void commit();
    /// Removes the temporary file without touching the target.
    void discard();

    const std::string& tempPath() const { return fTemp; }

private:
    std::string fTarget;
    std::string fTemp;
    hsFileStream fStream;
    bool fDone = false;
};

#endif
