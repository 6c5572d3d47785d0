#ifndef KORVANE_PLPAGEINFO_H
#define KORVANE_PLPAGEINFO_H

#include "ResManager/plLocation.h"
#include "Util/PlasmaVer.h"
#include "Util/plString.h"

#include <cstdint>
#include <vector>

class hsStream;
class pfPrcHelper;

/// A page record: the page header of a page file.
///
/// Header layout (little-endian, docs/formats.md): the magic "KVPG", the
/// header revision (u16, always kHeaderRevision), the engine version (u32,
/// the stream's version), data start, index start and checksum (u32 each,
/// filled in by writeSums), the location (6 bytes), age and page names
/// (safe strings), the release version (u32) and the class list (u16 count,
/// then the class numbers exactly as stored for the page's version).
class plPageInfo {
public:
    static const uint16_t kHeaderRevision = 8;

    plPageInfo() = default;
    plPageInfo(const plString& age, const plString& page)
        : fAge(age)
        , fPage(page)
    {
    }

    const plString& getAge() const { return fAge; }
    const plString& getPage() const { return fPage; }
    void setAge(const plString& age) { fAge = age; }
    void setPage(const plString& page) { fPage = page; }
    const plLocation& getLocation() const { return fLocation; }
    void setLocation(const plLocation& location) { fLocation = location; }
    uint32_t getReleaseVersion() const { return fReleaseVersion; }
    void setReleaseVersion(uint32_t version) { fReleaseVersion = version; }
    /// The page header's format revision; a readable page carries
    /// kHeaderRevision (8), which is also the default.
    uint16_t getHeaderRevision() const { return fHeaderRevision; }
    void setHeaderRevision(uint16_t revision) { fHeaderRevision = revision; }
    /// The engine version the page was read in or last written in.
    PlasmaVer getVer() const { return fVer; }
    void setVer(PlasmaVer ver) { fVer = ver; }

    /// Class numbers as stored for the page's own version; `write` writes
    /// them exactly as given.
    const std::vector<short>& getClassList() const { return fClassList; }
    void setClassList(const std::vector<short>& classes) { fClassList = classes; }

    uint32_t getDataStart() const { return fDataStart; }
    uint32_t getIndexStart() const { return fIndexStart; }
    uint32_t getChecksum() const { return fChecksum; }
    void setDataStart(uint32_t pos) { fDataStart = pos; }
    void setIndexStart(uint32_t pos) { fIndexStart = pos; }
    void setChecksum(uint32_t sum) { fChecksum = sum; }

    /// Objects read by the last ReadPage or written by the last WritePage.
    unsigned getNumObjects() const { return fNumObjects; }
    void setNumObjects(unsigned count) { fNumObjects = count; }

    /// The page's file name for a version: "Age_District_Page.prp" in the
    /// 2.0 family, "Age_Page.prp" otherwise.
    plString getFilename(PlasmaVer ver) const;

    /// Reads a header; a bad magic, revision or class count throws
    /// hsBadParamException. The stream's version becomes the page's.
    void read(hsStream* S);
    /// Writes the header in the stream's version, with the sums as they
    /// are now (writeSums fills them in later).
    void write(hsStream* S);
    /// Goes back to the header written last on S, writes data start, index
    /// start and checksum, and returns to where the stream was.
    void writeSums(hsStream* S);

    /// The checksum value a page of that version carries: the end position
    /// minus the data start below version 0x21000000 (compared as signed,
    /// so Universal and 0 too), the end position for EoA and later.
    static uint32_t ChecksumFor(PlasmaVer ver, uint32_t dataStart, uint32_t endPos);
    /// True when a version uses the index layout with block lengths: its
    /// number with the low 12 bits cleared, as a signed value, is above
    /// 0x2003F000, or it is 0; never Universal.
    static bool UsesBlockLengths(PlasmaVer ver);

private:
    plString fAge;
    plString fPage;
    plLocation fLocation;
    uint32_t fReleaseVersion = 0;
    uint16_t fHeaderRevision = kHeaderRevision;
    PlasmaVer fVer;
    std::vector<short> fClassList;
    uint32_t fDataStart = 0;
    uint32_t fIndexStart = 0;
    uint32_t fChecksum = 0;
    uint32_t fHeaderPos = 0;
    unsigned fNumObjects = 0;
};

#endif
