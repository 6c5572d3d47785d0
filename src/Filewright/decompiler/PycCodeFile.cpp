#include "PycCodeFile.h"

#include "PycFile.h"

#include <cstdio>

namespace {

struct MagicEntry {
    uint16_t magic;
    int16_t major;
    int16_t minor;
    bool unicode;
};

// Python 1.0 to 1.2 wrote their magic as one plain 32-bit number; the
// carriage return and line feed in its upper half came with 1.3. 1.1 and 1.2
// share one magic, so a 1.2 file reads as 1.1.
const uint32_t magic10 = 0x00999902;
const uint32_t magic11 = 0x00999903;

// The published magic numbers of CPython 1.3 to 3.3, followed by the two
// bytes 0D 0A; from 1.6 to 2.7 the second number of each pair is the variant
// for source compiled with unicode string literals.
const MagicEntry magicTable[] = {
    { 11913, 1, 3, false },
    { 5892, 1, 4, false },
    { 20121, 1, 5, false },
    { 50428, 1, 6, false },
    { 50429, 1, 6, true },
    { 50823, 2, 0, false },
    { 50824, 2, 0, true },
    { 60202, 2, 1, false },
    { 60203, 2, 1, true },
    { 60717, 2, 2, false },
    { 60718, 2, 2, true },
    { 62011, 2, 3, false },
    { 62012, 2, 3, true },
    { 62061, 2, 4, false },
    { 62062, 2, 4, true },
    { 62131, 2, 5, false },
    { 62132, 2, 5, true },
    { 62161, 2, 6, false },
    { 62162, 2, 6, true },
    { 62211, 2, 7, false },
    { 62212, 2, 7, true },
    { 3131, 3, 0, true },
    { 3151, 3, 1, true },
    { 3180, 3, 2, true },
    { 3230, 3, 3, true },
};

} // namespace

PycCodeFile::~PycCodeFile()
{
    internedStrings.clear();
    m_root = nullObject;
}

void PycCodeFile::setVersionFromMagic(uint32_t magic)
{
    unicodeFlag = false;
    majorVersion = -1;
    minorVersion = -1;
    if (magic == magic10 || magic == magic11) {
        majorVersion = 1;
        minorVersion = magic == magic10 ? 0 : 1;
        return;
    }
    if ((magic >> 16) != 0x0A0D)
        return;
    for (const MagicEntry& entry : magicTable) {
        if (entry.magic == (magic & 0xFFFF)) {
            majorVersion = entry.major;
            minorVersion = entry.minor;
            unicodeFlag = entry.unicode;
            return;
        }
    }
}

int PycCodeFile::compareVersion(int major, int minor) const
{
    if (majorVersion == major)
        return minorVersion - minor;
    return majorVersion - major;
}

PycHandle<PycString> PycCodeFile::internedString(int index) const
{
    if (index < 0 || size_t(index) >= internedStrings.size())
        return PycHandle<PycString>();
    return internedStrings[size_t(index)];
}

void PycCodeFile::readCompiledFile(const char* path)
{
    PycFile source(path);
    if (!source.opened()) {
        std::fprintf(stderr, "Error opening file %s\n", path);
        return;
    }
    readCompiledData(source);
}

void PycCodeFile::readCompiledData(PycData& source)
{
    dataSize = source.remaining();
    setVersionFromMagic(uint32_t(source.readInt32()));
    if (majorVersion < 0 || minorVersion < 0) {
        std::fprintf(stderr, "Bad MAGIC!\n");
        return;
    }
    source.readInt32(); // modification time of the source
    if (compareVersion(3, 3) >= 0)
        source.readInt32(); // size of the source
    readDepth = 0;
    endReported = false;
    damaged = false;
    m_root = readObject(source, *this);
}
