#ifndef KORVANE_HSSAFEFILEWRITER_H
#define KORVANE_HSSAFEFILEWRITER_H

#include "Stream/hsFileStream.h"

#include <memory>
#include <string>

/// The one way every program and tool writes a user's file. The old file is
/// never destroyed before the new one is complete:
///
/// - The new contents go to a temporary file in the target's folder, which
///   `commit` renames over the target. Where the file system offers unnamed
///   files (O_TMPFILE), the temporary file has no name until `commit` links
///   it into place, so not even a killed process leaves anything behind.
///   Elsewhere it has a name, removed on every failure and, once
///   `RemoveOnStopSignals` was called, when SIGINT, SIGTERM or SIGHUP stops
///   the process.
/// - A symbolic link (also a link to a link) is written through: the file it
///   finally names is replaced, or created when the link dangles, and the
///   link stays as it is.
/// - An output that is not a regular file (a named pipe, a device) is never
///   replaced: the contents are gathered in an unnamed file elsewhere and
///   written to the output in place at `commit`.
/// - A replaced file keeps its permission bits, and its owner and group
///   where the process may set them; a new file gets 0666 less the umask.
///
/// A writer destroyed without `commit` removes what it made and leaves the
/// target as it was. Paths may use '/' or '\' as separators.
class hsSafeFileWriter {
public:
    /// Prepares the temporary file. Throws hsFileException naming the file
    /// when it cannot be written: its folder takes no new file (missing,
    /// read-only, full), the file itself may not be written, it is a folder,
    /// or its links go round in a loop.
    explicit hsSafeFileWriter(const plString& path, PlasmaVer version = PlasmaVer::pvUnknown);
    ~hsSafeFileWriter();
    hsSafeFileWriter(const hsSafeFileWriter&) = delete;
    hsSafeFileWriter& operator=(const hsSafeFileWriter&) = delete;

    /// A stream over the new contents, opened at the first call; its
    /// messages name the target. `commit` closes it.
    hsFileStream* stream();
    /// Opens `S` over the new contents, emptied, for writing and reading
    /// back, for writers that bring a stream of their own (such as an
    /// encrypted stream's file). Close `S` before `commit`. Use either this
    /// or `stream`, not both.
    bool openStream(hsFileStream& S) const;
    /// A path under which code that takes only a path (an image writer, a
    /// C stdio file) can open the new contents for writing. For an unnamed
    /// temporary file it lies under /proc/self/fd.
    const std::string& tempPath() const { return fTempPath; }
    /// The path as given, for messages.
    const plString& path() const { return fPath; }
    /// The file `commit` writes: the path with its links followed.
    const std::string& target() const { return fTarget; }

    /// With `sync` on, `commit` makes the new contents and the folder's
    /// entry durable (fsync) before and after the rename; off by default.
    void setSyncOnCommit(bool sync) { fSync = sync; }
    /// Puts the new contents in place (or writes them to an output that is
    /// not a regular file). Throws hsFileException naming the file when that
    /// fails; the target then stays as it was, and the temporary file is gone.
    void commit();
    /// Removes the temporary file without touching the target.
    void discard();

    /// For console tools: on SIGINT, SIGTERM and SIGHUP, first remove every
    /// named temporary file of a write in progress, then stop as the signal
    /// would. Signals the process ignores (nohup) stay ignored.
    static void RemoveOnStopSignals();
    /// Whether unnamed temporary files are used where the file system offers
    /// them (on by default). Off, every temporary file has a name, as on file
    /// systems without them; tests use this to take that road.
    static void SetUnnamedFiles(bool use);

private:
    void createTemporary();
    void createStaging();
    /// Opens an unnamed file in `folder` as the new contents; false with
    /// errno set when the folder offers none.
    bool takeUnnamed(const std::string& folder, unsigned mode);
    void copyToOutput();
    void putInPlace();
    void closeFile();

    plString fPath;
    std::string fTarget;
    std::string fTempPath;
    PlasmaVer fVersion;
    std::unique_ptr<hsFileStream> fStream;
    int fFd = -1;
    int fPendingSlot = -1; // a name the stop-signal handler would remove
    bool fUnnamed = false;
    bool fInPlace = false;
    bool fTargetExists = false;
    unsigned fTargetMode = 0;
    unsigned fTargetOwner = 0;
    unsigned fTargetGroup = 0;
    bool fSync = false;
    bool fDone = false;
};

#endif
