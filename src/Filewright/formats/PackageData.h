#ifndef FW_FORMATS_PACKAGEDATA_H
#define FW_FORMATS_PACKAGEDATA_H

#include "PackageEntry.h"

#include <vector>

class hsStream;

/// A package (Python, data or font package) in memory, with its reader and
/// writer. Layouts (integers u32 little-endian):
///
/// - Python package: count; count times a safe-string name and the offset
///   of its record; then per entry at its offset a u32 size and that many
///   bytes (a compiled module without the compiled file's 8-byte header).
/// - Data package: 0xCBBCF00D, version word, count; count times a u32 name
///   length, the name, a u32 size and the bytes.
/// - Font package: 0xCBBCF00D, version word, count; count P2F fonts.
///
/// Data and font packages share their header; the first word after the
/// count tells them apart (a P2F font starts with a word above 0x7FFF).
class PackageData {
public:
    static constexpr uint32_t kMagic = 0xCBBCF00D;

    PackageKind kind = kPackagePython;
    /// The second word of a data or font package, written back unchanged.
    uint32_t version = 1;
    std::vector<PackageEntry> entries;

    /// Replaces the package with the one read from `stream` (positioned at
    /// its start). Every count and size is checked against the bytes left
    /// before anything is allocated; a corrupt package throws an hsException
    /// and leaves the contents as they were. A Python package whose entry
    /// claims more bytes than the file holds is cut short at the end of the
    /// file, with a warning in the log.
    void read(hsStream* stream);
    /// Writes the package in the layout of its kind; the offsets of a Python
    /// package are computed anew and stored in the entries.
    void write(hsStream* stream);

    /// Adds the file at `path` as an entry, or replaces the entry with the
    /// same name (which then moves to the end). A compiled Python file is
    /// stored under its name with ".pyc" turned into ".py" and without its
    /// first 8 bytes. Throws hsException when the file cannot be read.
    void addFile(const plString& path);

    /// The name shown and compared for an entry: "<font name>-<size>.p2f"
    /// in a font package, else the stored name.
    plString entryName(const PackageEntry& entry) const;

    /// Writes one entry to a file (replaced safely): a font as P2F, data as
    /// is, a Python blob behind a compiled-file header (see pycMagicFor).
    /// Throws hsException when the file cannot be written.
    void extractEntry(const PackageEntry& entry, const plString& path) const;

    /// The magic of the compiled file an extracted Python blob becomes:
    /// Python 2.2 when byte 9 of the blob is 's', else 2.3. `known` tells
    /// whether either layout was recognised (2.3 when byte 17 is 's').
    static uint32_t pycMagicFor(const std::vector<uint8_t>& blob, bool* known);
    static constexpr uint32_t kPyc22Magic = 0x0A0DED2D;
    static constexpr uint32_t kPyc23Magic = 0x0A0DF23B;

    /// Every `from` in `text` replaced by `to` (case-sensitive).
    static plString replaceAll(const plString& text, const char* from, const char* to);
};

#endif
