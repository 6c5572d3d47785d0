/*
 * Reads and writes the header of a page file and holds the version rules for its name, checksum
 * and index layout. Since the sums are unknown until the data and index are out, write records
 * where the header starts and writeSums later patches the three fields there. So writeSums needs
 * an earlier write on the same stream.
 */
#include "ResManager/plPageInfo.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

#include <cstring>

namespace {
const char kMagic[4] = { 'K', 'V', 'P', 'G' };
// Offset of the three sum fields from the start of the header.
const uint32_t kSumsOffset = 10;
}

plString plPageInfo::getFilename(PlasmaVer ver) const
{
    if (ver.isDistrictFamily())
        return plString::Format("%s_District_%s.prp", fAge.c_str(), fPage.c_str());
    return plString::Format("%s_%s.prp", fAge.c_str(), fPage.c_str());
}

uint32_t plPageInfo::ChecksumFor(PlasmaVer ver, uint32_t dataStart, uint32_t endPos)
{
    // The signed comparison puts numbers with the top bit set below the limit. A page with data
    // from 100 to 1000 gets 900 there and 1000 in later versions.
    if (int32_t(uint32_t(ver)) < 0x21000000)
        return endPos - dataStart;
    return endPos;
}

bool plPageInfo::UsesBlockLengths(PlasmaVer ver)
{
    uint32_t v = ver;
    if (v == PlasmaVer::Universal)
        return false;
    return v == 0 || int32_t(v & ~0xFFFu) > 0x2003F000;
}

void plPageInfo::read(hsStream* S)
{
    char magic[4];
    S->read(4, magic);
    if (memcmp(magic, kMagic, 4) != 0)
        throw hsBadParamException(__FILE__, __LINE__, "Not a page file (bad magic)");
    fHeaderRevision = S->readShort();
    if (fHeaderRevision != kHeaderRevision)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Unsupported page header revision %u", unsigned(fHeaderRevision))
                .str());
    fVer = S->readInt();
    // Set before the remaining fields, so that they are read in the page's own version.
    S->setVer(fVer);
    fDataStart = S->readInt();
    fIndexStart = S->readInt();
    fChecksum = S->readInt();
    fLocation.read(S);
    fAge = S->readSafeStr();
    fPage = S->readSafeStr();
    fReleaseVersion = S->readInt();
    uint16_t count = S->readShort();
    S->checkCount(count, 2, "page class");
    fClassList.resize(count);
    for (short& cls : fClassList)
        cls = short(S->readShort());
}

void plPageInfo::write(hsStream* S)
{
    if (fClassList.size() > 0xFFFF)
        throw hsBadParamException(__FILE__, __LINE__, "Too many classes for a page header");
    fHeaderPos = S->pos();
    fVer = S->getVer();
    S->write(4, kMagic);
    S->writeShort(fHeaderRevision);
    S->writeInt(fVer);
    S->writeInt(fDataStart);
    S->writeInt(fIndexStart);
    S->writeInt(fChecksum);
    fLocation.write(S);
    S->writeSafeStr(fAge);
    S->writeSafeStr(fPage);
    S->writeInt(fReleaseVersion);
    S->writeShort(uint16_t(fClassList.size()));
    for (short cls : fClassList)
        S->writeShort(uint16_t(cls));
}

void plPageInfo::writeSums(hsStream* S)
{
    uint32_t back = S->pos();
    // The sums follow 4 bytes of magic, 2 of revision and 4 of version, hence the offset of 10.
    S->seek(fHeaderPos + kSumsOffset);
    S->writeInt(fDataStart);
    S->writeInt(fIndexStart);
    S->writeInt(fChecksum);
    S->seek(back);
}
