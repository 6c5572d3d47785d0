#ifndef FW_FORMATS_SUMFILEDATA_H
#define FW_FORMATS_SUMFILEDATA_H

#include "SumEntry.h"

#include <cstddef>
#include <vector>

class hsStream;

/// A sum file (the game's manifest of files with their digests and times) in
/// memory, with its reader and writer. Filewright's sum-file document and
/// SumTool both read and write sum files through this class.
///
/// Layout, all integers u32 in the stream's byte order: entry count, header
/// word, then per entry a safe string path, 16 digest bytes, the timestamp
/// (low 32 bits) and the extra word. There is no magic, version or trailer;
/// an encrypted sum file holds these same bytes inside an encrypted stream.
class SumFileData {
public:
    /// Written back as read; 0 in a new sum file.
    uint32_t header = 0;
    std::vector<SumEntry> entries;

    /// Replaces the contents with the sum file read from `stream` and returns
    /// the number of entries. The entry count is checked against the bytes
    /// left before anything is allocated; a truncated or corrupt file throws
    /// an hsException and leaves the contents as they were.
    size_t read(hsStream* stream);
    /// Writes the sum file and returns the number of entries written.
    size_t write(hsStream* stream) const;

    /// Adds the entry of the file at `path` on disk, or refreshes the digest
    /// and time of the first entry with the same file name (see
    /// FindByFileName); a new entry's path comes from StoredPathFor. Throws
    /// hsFileException when the file cannot be read.
    void addOrUpdateEntry(const plString& path);

    /// Index of the first entry whose file name (last component after '/' or
    /// '\') equals `fileName` exactly, or -1.
    long findByFileName(const plString& fileName) const;

    /// The path stored for a new entry, chosen by the file name's suffix
    /// (exact, case-sensitive): page and data files go under "dat\\", .ogg
    /// under "sfx\\", .pak under "Python\\", .sdl under "SDL\\", anything
    /// else is stored by its bare name.
    static plString StoredPathFor(const plString& fileName);
    /// The last component of `path`, taking both '/' and '\' as separators.
    static plString FileNameOf(const plString& path);
};

#endif
