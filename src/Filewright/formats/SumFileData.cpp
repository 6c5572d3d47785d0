/*
 * Reads and writes the list of game files with their digests and times, and refreshes single
 * entries from files on disk. A stream holds the entry count, a header word and then the entries.
 * Entries are matched by bare file name, so a file may be added from any folder; the folder stored
 * for a new one follows from its suffix.
 */
#include "SumFileData.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsFileStream.h"
#include "Util/plMD5.h"

#include <utility>

namespace {
// The smallest entry: an empty safe string (its 2-byte length), the digest,
// the timestamp and the extra word.
constexpr uint64_t kMinEntrySize = 2 + 16 + 4 + 4;
} // namespace

size_t SumFileData::read(hsStream* stream)
{
    uint32_t count = stream->readInt();
    uint32_t headerWord = stream->readInt();
    // Dividing the bytes left avoids a large allocation for a false count: 100 bytes hold at most
    // 100 / 26 = 3 entries, so a count of 4 is refused.
    if (uint64_t(count) > stream->remaining() / kMinEntrySize) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Corrupt sum file: it claims %u entries, but only %u bytes follow "
                             "(at least %u bytes per entry)",
                count, stream->remaining(), unsigned(kMinEntrySize))
                .str());
    }

    std::vector<SumEntry> list(count);
    for (uint32_t i = 0; i < count; ++i) {
        SumEntry& entry = list[i];
        // Adds the entry's number, counted from 1, to the error of the failed read.
        try {
            entry.path = stream->readSafeStr();
            entry.digest.read(stream);
            entry.timestamp = stream->readInt();
            entry.extra = stream->readInt();
        } catch (const hsException& error) {
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format("Truncated or corrupt sum file at entry %u of %u: %s", i + 1,
                    count, error.what())
                    .str());
        }
    }
    // Header and entries change only after the whole list has been read, so a failure leaves both
    // as they were.
    header = headerWord;
    entries = std::move(list);
    return entries.size();
}

size_t SumFileData::write(hsStream* stream) const
{
    if (entries.size() > 0xFFFFFFFFu)
        throw hsBadParamException(__FILE__, __LINE__, "Too many entries for a sum file");
    stream->writeInt(static_cast<uint32_t>(entries.size()));
    stream->writeInt(header);
    for (const SumEntry& entry : entries) {
        stream->writeSafeStr(entry.path);
        entry.digest.write(stream);
        // Only the low 32 bits fit the file's format.
        stream->writeInt(static_cast<uint32_t>(entry.timestamp));
        stream->writeInt(entry.extra);
    }
    return entries.size();
}

plString SumFileData::FileNameOf(const plString& path)
{
    const std::string& text = path.str();
    size_t cut = text.find_last_of("/\\");
    return cut == std::string::npos ? path : plString(text.substr(cut + 1));
}

plString SumFileData::StoredPathFor(const plString& fileName)
{
    // Only the last dot counts, so "a.b.ogg" has the suffix "ogg". Without a dot the suffix is
    // empty and the name is returned without a folder.
    long dot = fileName.findLast('.');
    plString suffix = dot < 0 ? plString() : fileName.mid(size_t(dot) + 1);
    static const char* const datSuffixes[]
        = { "prp", "fni", "age", "pfp", "p2f", "dat", "sub", "loc", "csv", "node" };
    for (const char* s : datSuffixes)
        if (suffix == s)
            return "dat\\" + fileName;
    if (suffix == "ogg")
        return "sfx\\" + fileName;
    if (suffix == "pak")
        return "Python\\" + fileName;
    if (suffix == "sdl")
        return "SDL\\" + fileName;
    return fileName;
}

// Compares names without their folders and returns the first match, or -1. Two entries with the
// same name in different folders are not told apart.
long SumFileData::findByFileName(const plString& fileName) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (FileNameOf(entries[i].path) == fileName)
            return long(i);
    return -1;
}

void SumFileData::addOrUpdateEntry(const plString& path)
{
    hsFileStream file(PlasmaVer::pvUnknown);
    if (!file.open(path, fmRead))
        throw hsFileException(
            __FILE__, __LINE__, plString::Format("Cannot read %s", path.c_str()).str());
    // Cut to what the file can store, so the value in memory equals the one read back later.
    uint64_t timestamp = file.getModTime() & 0xFFFFFFFFu;
    // The time and digest are obtained before the list is touched, so a file that cannot be opened
    // changes no entry.
    plMD5Hash digest = plMD5::hashStream(&file);
    file.close();

    plString fileName = FileNameOf(path);
    long found = findByFileName(fileName);
    // A known file keeps its stored path and its extra word, even if its suffix would now lead to
    // another folder.
    if (found >= 0) {
        entries[size_t(found)].digest = digest;
        entries[size_t(found)].timestamp = timestamp;
        return;
    }
    SumEntry entry;
    entry.path = StoredPathFor(fileName);
    entry.digest = digest;
    entry.timestamp = timestamp;
    entry.extra = 0;
    entries.push_back(std::move(entry));
}
