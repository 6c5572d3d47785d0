#ifndef KORVANE_HSMAPPEDFILE_H
#define KORVANE_HSMAPPEDFILE_H

#include "Util/plString.h"

#include <cstddef>
#include <cstdint>
#include <memory>

/// A whole file mapped read-only into memory.
///
/// Mapping saves copying the file and filling fresh memory with it, which
/// for large pages is most of the time of reading them. The bytes are the
/// file's own: were another program to cut the file short while it is
/// mapped, touching the lost part raises SIGBUS. Programs that map files
/// therefore install `InstallFaultGuard`, which turns that into a message
/// and exit code 1 instead of a crash.
class hsMappedFile {
public:
    /// Maps the file; null when it cannot be opened or mapped, or when its
    /// size is not `expectedSize`.
    static std::shared_ptr<hsMappedFile> Map(const plString& path, uint64_t expectedSize);
    ~hsMappedFile();
    hsMappedFile(const hsMappedFile&) = delete;
    hsMappedFile& operator=(const hsMappedFile&) = delete;

    const uint8_t* data() const { return fData; }
    size_t size() const { return fSize; }

    /// Installs a SIGBUS handler that writes `message` to standard error and
    /// ends the process with exit code 1. The message must stay valid.
    static void InstallFaultGuard(const char* message);

private:
    hsMappedFile(const uint8_t* data, size_t size)
        : fData(data)
        , fSize(size)
    {
    }

    const uint8_t* fData;
    size_t fSize;
};

#endif
