/*
 * Converts packages between their stream layouts and a list of entries, and moves single entries
 * in from files and out to files. Reading looks at the first word: the magic leads to the data and
 * font layout, anything else is taken as the entry count of a Python package. Data and font
 * entries follow one another, so their offsets are noted in passing, while a Python package needs
 * an index of offsets before the bytes, which write() computes in advance. addFile() and
 * extractEntry() mirror each other in removing and adding the 8-byte header of compiled Python
 * files.
 */
#include "PackageData.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsSafeFileWriter.h"

#include <algorithm>

namespace {
std::shared_ptr<const std::vector<uint8_t>> readBytes(hsStream* stream, uint32_t size)
{
    // An empty entry has no buffer at all; dataSize() counts the null pointer as 0.
    if (size == 0)
        return nullptr;
    // Must come before the allocation, or a corrupt size could ask for up to 4 GB.
    stream->checkCount(size, 1, "package entry byte");
    auto bytes = std::make_shared<std::vector<uint8_t>>(size);
    stream->read(size, bytes->data());
    return bytes;
}

// Cuts after the last separator of either style, so "a/b\\c.dat" gives "c.dat"; a path without one
// is returned whole.
plString fileNameOf(const plString& path)
{
    const std::string& text = path.str();
    const size_t cut = text.find_last_of("/\\");
    return cut == std::string::npos ? path : plString(text.substr(cut + 1));
}

// Whether the word after a data or font package's count starts a font.
bool startsWithFont(hsStream* stream)
{
    if (stream->remaining() < 4)
        return true;
    // In a data package this is the length of the first name, for example 11 for "Cursors.dat". A
    // length of 0 passes both tests and counts as data.
    const uint32_t n = stream->readInt();
    if (n > 0x7FFF)
        return true;
    for (uint32_t i = 0; i < n; ++i) {
        if (stream->remaining() == 0)
            return true;
        // A control character cannot belong to a file name, so the bytes are taken for a font.
        if (stream->readByte() < 32)
            return true;
    }
    return false;
}
} // namespace

plString PackageData::replaceAll(const plString& text, const char* from, const char* to)
{
    std::string out = text.str();
    const std::string needle(from), replacement(to);
    size_t at = 0;
    while ((at = out.find(needle, at)) != std::string::npos) {
        out.replace(at, needle.size(), replacement);
        // Steps over the inserted text, so replacing "a" by "aa" does not find its own output
        // again. The search text must not be empty, because an empty one matches at every position
        // and the loop would not end.
        at += replacement.size();
    }
    return plString(out);
}

void PackageData::read(hsStream* stream)
{
    // Everything is read into a local object that replaces this one in the last step, so an
    // exception on the way changes nothing here.
    PackageData package;
    const uint32_t first = stream->readInt();
    if (first == kMagic) {
        package.version = stream->readInt();
        const uint32_t count = stream->readInt();
        // The test for a font consumes bytes, so the position is kept and restored before the
        // entries are read.
        const uint32_t start = stream->pos();
        package.kind = startsWithFont(stream) ? kPackageFont : kPackageData;
        stream->seek(start);
        // Each entry takes at least 8 bytes (data) or 4 (font).
        stream->checkCount(count, package.kind == kPackageData ? 8 : 4, "package entry");
        package.entries.resize(count);
        for (PackageEntry& entry : package.entries) {
            if (package.kind == kPackageData) {
                const uint32_t length = stream->readInt();
                entry.name = stream->readStr(length);
                entry.offset = stream->pos();
                entry.data = readBytes(stream, stream->readInt());
            } else {
                entry.offset = stream->pos();
                entry.font.readP2F(stream);
            }
        }
    } else {
        package.kind = kPackagePython;
        // An index entry takes at least 6 bytes (an empty name and its offset).
        stream->checkCount(first, 6, "package entry");
        package.entries.resize(first);
        // The whole index comes first; the second loop can then visit the records by their
        // offsets.
        for (PackageEntry& entry : package.entries) {
            entry.name = stream->readSafeStr();
            entry.offset = stream->readInt();
        }
        for (PackageEntry& entry : package.entries) {
            // Records normally follow one another, and a seek is needed only where the index
            // points elsewhere.
            if (stream->pos() != entry.offset) {
                if (entry.offset > stream->size()) {
                    throw hsBadParamException(__FILE__, __LINE__,
                        plString::Format("Entry %s lies outside the package (offset %u of %u)",
                            entry.name.c_str(), entry.offset, stream->size())
                            .str());
                }
                stream->seek(entry.offset);
            }
            uint32_t size = stream->readInt();
            // Added in 64 bits, because at position 100 a size of 0xFFFFFFFF would wrap to 99 in
            // 32 bits and pass the test.
            if (uint64_t(stream->pos()) + size > stream->size()) {
                plDebug::Warning("Warning: Pak file: Truncating last entry");
                size = stream->size() - stream->pos();
            }
            entry.data = readBytes(stream, size);
        }
    }
    *this = std::move(package);
}

void PackageData::write(hsStream* stream)
{
    if (kind == kPackageData || kind == kPackageFont) {
        stream->writeInt(kMagic);
        stream->writeInt(version);
        stream->writeInt(static_cast<uint32_t>(entries.size()));
        for (PackageEntry& entry : entries) {
            if (kind == kPackageData) {
                stream->writeInt(static_cast<uint32_t>(entry.name.len()));
                stream->writeStr(entry.name);
                entry.offset = stream->pos();
                stream->writeInt(static_cast<uint32_t>(entry.dataSize()));
                if (entry.data && !entry.data->empty())
                    stream->write(entry.data->size(), entry.data->data());
            } else {
                entry.offset = stream->pos();
                entry.font.writeP2F(stream);
            }
        }
        return;
    }

    stream->writeInt(static_cast<uint32_t>(entries.size()));
    // The first record starts after the index, where each entry takes a 2-byte length, its name
    // and a 4-byte offset. With the count at position 0 and the names "a.py" and "bc.py", that is
    // 4 + 10 + 11 = 25; if the first entry holds 10 bytes, the second record starts at 25 + 4 + 10
    // = 39.
    uint64_t offset = stream->pos();
    for (const PackageEntry& entry : entries)
        offset += entry.name.len() + 6;
    for (PackageEntry& entry : entries) {
        // The sum is kept in 64 bits so that this test sees an overflow before the cast cuts it
        // off.
        if (offset > 0xFFFFFFFFu)
            throw hsBadParamException(__FILE__, __LINE__, "Package too large for its offsets");
        entry.offset = static_cast<uint32_t>(offset);
        offset += entry.dataSize() + 4;
    }
    for (const PackageEntry& entry : entries) {
        stream->writeSafeStr(entry.name);
        stream->writeInt(entry.offset);
    }
    // The records must follow in the order in which their offsets were computed, without gaps.
    for (const PackageEntry& entry : entries) {
        stream->writeInt(static_cast<uint32_t>(entry.dataSize()));
        if (entry.data && !entry.data->empty())
            stream->write(entry.data->size(), entry.data->data());
    }
}

void PackageData::addFile(const plString& path)
{
    hsFileStream file(PlasmaVer::pvUnknown);
    if (!file.open(path, fmRead))
        throw hsFileException(__FILE__, __LINE__, ("Cannot open " + path.str()).c_str());
    // Its offset stays 0 until write() assigns one.
    PackageEntry entry;
    if (kind == kPackageFont) {
        entry.font.readP2F(&file);
    } else {
        const uint32_t size = file.size();
        if (kind == kPackageData) {
            entry.name = fileNameOf(path);
            entry.data = readBytes(&file, size);
        } else {
            entry.name = replaceAll(fileNameOf(path), ".pyc", ".py");
            // A file of 8 bytes or fewer has nothing behind the header and becomes an entry
            // without data.
            if (size > 8) {
                file.skip(8);
                entry.data = readBytes(&file, size - 8);
            }
        }
    }
    file.close();

    // Taken before the entry is moved into the list. For a font it is built from the font's name
    // and size, so the file's own name plays no part.
    const plString name = entryName(entry);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                      [&](const PackageEntry& other) { return entryName(other) == name; }),
        entries.end());
    entries.push_back(std::move(entry));
}

plString PackageData::entryName(const PackageEntry& entry) const
{
    if (kind == kPackageFont)
        return plString::Format(
            "%s-%u.p2f", entry.font.getName().c_str(), unsigned(entry.font.getSize()));
    return entry.name;
}

uint32_t PackageData::pycMagicFor(const std::vector<uint8_t>& blob, bool* known)
{
    // The size is tested first so that the index is valid. Byte 9 takes precedence: a blob with
    // 's' at both 9 and 17 counts as 2.2.
    if (blob.size() > 9 && blob[9] == 's') {
        *known = true;
        return kPyc22Magic;
    }
    *known = blob.size() > 17 && blob[17] == 's';
    return kPyc23Magic;
}

void PackageData::extractEntry(const PackageEntry& entry, const plString& path) const
{
    hsSafeFileWriter out(path);
    out.setSyncOnCommit(true);
    hsFileStream& file = *out.stream();
    if (kind == kPackageFont) {
        entry.font.writeP2F(&file);
    } else {
        if (kind == kPackagePython) {
            bool known = false;
            // Stands in for an entry without data, which then gets the 2.3 magic like any blob
            // that is not recognised.
            static const std::vector<uint8_t> empty;
            file.writeInt(pycMagicFor(entry.data ? *entry.data : empty, &known));
            // The modification time of the compiled file, left at 0. With the magic it makes up
            // the 8 bytes that addFile() skips.
            file.writeInt(0);
        }
        if (entry.data && !entry.data->empty())
            file.write(entry.data->size(), entry.data->data());
    }
    // An exception from a write above skips this step, so a partly written file is not committed.
    out.commit();
}
