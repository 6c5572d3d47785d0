#ifndef KORVANE_PLAGEINFO_H
#define KORVANE_PLAGEINFO_H

#include "ResManager/plLocation.h"
#include "Util/PlasmaVer.h"
#include "Util/plString.h"

#include <cstdint>
#include <vector>

class hsStream;
class pfPrcHelper;

/// An age: its settings and the list of its pages, as kept in the age's
/// `.age` file (a text file of "Key=Value" lines, see docs/formats.md).
///
/// The age name is the file's name without ".age". Besides its own pages an
/// age has two common pages, "Textures" (page -1) and "BuiltIn" (page -2,
/// location flag Built-In), in every version.
class plAgeInfo {
public:
    struct PageEntry {
        plString fName;
        int fPageNum = 0;
        uint16_t fFlags = 0; // the page location's flags
    };

    plAgeInfo() = default;

    const plString& getAgeName() const { return fName; }
    void setAgeName(const plString& name) { fName = name; }
    uint32_t getStartDateTime() const { return fStartDateTime; }
    void setStartDateTime(uint32_t time) { fStartDateTime = time; }
    float getDayLength() const { return fDayLength; }
    void setDayLength(float hours) { fDayLength = hours; }
    int getMaxCapacity() const { return fMaxCapacity; }
    void setMaxCapacity(int capacity) { fMaxCapacity = capacity; }
    int getLingerTime() const { return fLingerTime; }
    void setLingerTime(int seconds) { fLingerTime = seconds; }
    int getSeqPrefix() const { return fSeqPrefix; }
    void setSeqPrefix(int prefix) { fSeqPrefix = prefix; }
    uint32_t getReleaseVersion() const { return fReleaseVersion; }
    void setReleaseVersion(uint32_t version) { fReleaseVersion = version; }

    size_t getNumPages() const { return fPages.size(); }
    const PageEntry& getPage(size_t index) const;
    void addPage(const PageEntry& page) { fPages.push_back(page); }
    void addPage(const plString& name, int pageNum, uint16_t flags = 0);
    void clearPages() { fPages.clear(); }

    /// "Age_District_Page.prp" in the 2.0 family, "Age_Page.prp" otherwise.
    plString getPageFilename(size_t index, PlasmaVer ver) const;
    plLocation getPageLoc(size_t index, PlasmaVer ver) const;
    size_t getNumCommonPages(PlasmaVer ver) const;
    plString getCommonPageFilename(size_t index, PlasmaVer ver) const;
    plLocation getCommonPageLoc(size_t index, PlasmaVer ver) const;
    /// The common page's name, "Textures" or "BuiltIn".
    static const char* CommonPageName(size_t index);

    /// Reads an age file, plain or encrypted (any kind that opens without a
    /// key of the caller's); the age takes its name from the file name. Bad
    /// lines throw hsBadParamException naming the file and line.
    void readFromFile(const plString& path);
    /// Writes the age file, plain or encrypted with `encryption` (a
    /// plEncryptedStream::EncryptionType; key-based files need `key`), to a
    /// temporary file renamed over the old one.
    void writeToFile(const plString& path, int encryption = 0, const uint32_t* key = nullptr) const;
    /// The encryption kind the last readFromFile found (0 for plain).
    int getEncryption() const { return fEncryption; }
    /// The text form itself; `source` names the text in error messages.
    void readFromText(const plString& text, const plString& source);
    plString writeToText() const;

    void prcWrite(pfPrcHelper* prc) const;

private:
    plString fName;
    uint32_t fStartDateTime = 0;
    float fDayLength = 24.0f;
    int fMaxCapacity = -1;
    int fLingerTime = 180;
    int fSeqPrefix = 0;
    uint32_t fReleaseVersion = 0;
    std::vector<PageEntry> fPages;
    int fEncryption = 0;
};

#endif
