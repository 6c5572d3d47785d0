/*
 * Parses and writes an age's settings and page list as Key=Value text, and derives the file names
 * and locations of its pages. Reading a file opens it with detection of its encryption, hands the
 * whole text to readFromText, then adds the name and encryption kind, which the text does not
 * hold. Both readers fill a scratch object and assign it at the very end, so a throw leaves the
 * current age as it was. Writing goes the other way, from writeToText through an encrypted stream
 * into a safe file writer that must be committed.
 */
#include "ResManager/plAgeInfo.h"

#include "Debug/hsExceptions.h"
#include "PRC/pfPrcHelper.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsSafeFileWriter.h"
#include "Stream/plEncryptedStream.h"

#include <cerrno>
#include <cstdlib>

namespace {

const size_t kMaxAgeFileSize = 1 << 20;

[[noreturn]] void badLine(const plString& source, unsigned line, const plString& message)
{
    throw hsBadParamException(__FILE__, __LINE__,
        plString::Format("%s:%u: %s", source.c_str(), line, message.c_str()).str());
}

// Base 0 lets the text choose its notation: "16", "0x10" and "020" all give 16. The range is
// inclusive, and the whole text must be used up, so "12a" fails. A failed range check still leaves
// the parsed number in `value`, so callers may use it only after a true result.
bool parseInt(const plString& text, long long lo, long long hi, long long& value)
{
    plString t = text.trim();
    if (t.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    value = strtoll(t.c_str(), &end, 0);
    return *end == '\0' && errno != ERANGE && value >= lo && value <= hi;
}

// Cuts at the last slash of either kind, then drops the extension: "dat/Garden.age" gives
// "Garden". Only the all-lower and all-upper spellings are dropped, and a file named just ".age"
// keeps its name, so the result does not become empty that way.
plString baseName(const plString& path)
{
    std::string p = path.str();
    size_t slash = p.find_last_of("/\\");
    if (slash != std::string::npos)
        p = p.substr(slash + 1);
    if (p.size() > 4
        && (p.compare(p.size() - 4, 4, ".age") == 0 || p.compare(p.size() - 4, 4, ".AGE") == 0))
        p.resize(p.size() - 4);
    return plString(p);
}

} // namespace

const plAgeInfo::PageEntry& plAgeInfo::getPage(size_t index) const
{
    if (index >= fPages.size())
        throw hsBadParamException(
            __FILE__, __LINE__, plString::Format("Age page index %zu out of range", index).str());
    return fPages[index];
}

void plAgeInfo::addPage(const plString& name, int pageNum, uint16_t flags)
{
    PageEntry entry;
    entry.fName = name;
    entry.fPageNum = pageNum;
    entry.fFlags = flags;
    fPages.push_back(entry);
}

plString plAgeInfo::getPageFilename(size_t index, PlasmaVer ver) const
{
    const PageEntry& page = getPage(index);
    if (ver.isDistrictFamily())
        return plString::Format("%s_District_%s.prp", fName.c_str(), page.fName.c_str());
    return plString::Format("%s_%s.prp", fName.c_str(), page.fName.c_str());
}

// The version plays no part: the location is the age's sequence prefix with the page's own number
// and flags, so changing the prefix moves all pages at once.
plLocation plAgeInfo::getPageLoc(size_t index, PlasmaVer) const
{
    const PageEntry& page = getPage(index);
    return plLocation(fSeqPrefix, page.fPageNum, page.fFlags);
}

size_t plAgeInfo::getNumCommonPages(PlasmaVer) const
{
    return 2;
}

const char* plAgeInfo::CommonPageName(size_t index)
{
    switch (index) {
    case 0:
        return "Textures";
    case 1:
        return "BuiltIn";
    default:
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Common page index %zu out of range", index).str());
    }
}

plString plAgeInfo::getCommonPageFilename(size_t index, PlasmaVer ver) const
{
    const char* page = CommonPageName(index);
    if (ver.isDistrictFamily())
        return plString::Format("%s_District_%s.prp", fName.c_str(), page);
    return plString::Format("%s_%s.prp", fName.c_str(), page);
}

plLocation plAgeInfo::getCommonPageLoc(size_t index, PlasmaVer) const
{
    // Called only for its range check: it throws for an index above 1, so past the next test the
    // index can only be 1.
    CommonPageName(index);
    if (index == 0)
        return plLocation(fSeqPrefix, -1, 0);
    return plLocation(fSeqPrefix, -2, plLocation::kBuiltIn);
}

void plAgeInfo::readFromFile(const plString& path)
{
    plEncryptedStream S;
    if (!S.open(path, fmRead, plEncryptedStream::EncDetect))
        throw hsFileException(
            __FILE__, __LINE__, plString::Format("Cannot open %s", path.c_str()).str());
    // Checked before the text is read into memory in one piece; the limit is 1048576 bytes.
    if (S.size() > kMaxAgeFileSize)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("%s is too large for an age file", path.c_str()).str());
    plString text = S.readStr(S.size());
    int encryption = S.getEncType();
    S.close();
    plAgeInfo age;
    age.readFromText(text, path);
    // Must follow readFromText, whose closing assignment replaces every field: it carries over
    // only the name, which is still empty in this new object, and resets the encryption kind to 0.
    age.fName = baseName(path);
    age.fEncryption = encryption;
    *this = age;
}

void plAgeInfo::readFromText(const plString& text, const plString& source)
{
    // Starting from a default object means that a setting missing from the text gets its default,
    // such as a DayLength of 24, and not the value held before. The pages are replaced, not added
    // to.
    plAgeInfo age;
    age.fName = fName;
    const std::string& all = text.str();
    size_t at = 0;
    unsigned lineNo = 0;
    // A UTF-8 byte-order mark is allowed.
    if (all.compare(0, 3, "\xEF\xBB\xBF") == 0)
        at = 3;
    while (at < all.size()) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos)
            end = all.size();
        plString line = plString(all.substr(at, end - at)).trim();
        // Steps over the newline. For a last line without one this goes past the end of the text,
        // which ends the loop.
        at = end + 1;
        // Counted before blank lines and # lines are skipped, so the number in an error message
        // matches the line in the file.
        ++lineNo;
        if (line.empty() || line[0] == '#')
            continue;
        // Names become file names and lines of text: a NUL can be neither.
        if (line.str().find('\0') != std::string::npos)
            badLine(source, lineNo, "the line holds a NUL character");
        long eq = line.find('=');
        // Refuses a line that has no '=' as well as one that starts with it and so has no key.
        if (eq <= 0)
            badLine(source, lineNo, "expected Key=Value");
        plString key = line.left(size_t(eq)).trim();
        plString value = line.mid(size_t(eq) + 1).trim();
        long long n = 0;
        // Keys match in any letter case. A repeated setting overwrites the earlier one, while each
        // Page line adds another page.
        if (key.compareNoCase("StartDateTime") == 0) {
            if (!parseInt(value, 0, 0xFFFFFFFFll, n))
                badLine(source, lineNo, "StartDateTime must be a number of seconds");
            age.fStartDateTime = uint32_t(n);
        } else if (key.compareNoCase("DayLength") == 0) {
            char* endp = nullptr;
            double hours = strtod(value.c_str(), &endp);
            // The empty test is needed because strtod consumes nothing from an empty text and
            // leaves endp at its terminating NUL, which would pass for a complete number.
            if (value.empty() || *endp != '\0')
                badLine(source, lineNo, "DayLength must be a number of hours");
            age.fDayLength = float(hours);
        } else if (key.compareNoCase("MaxCapacity") == 0) {
            if (!parseInt(value, -32768, 32767, n))
                badLine(source, lineNo, "MaxCapacity must be a number");
            age.fMaxCapacity = int(n);
        } else if (key.compareNoCase("LingerTime") == 0) {
            if (!parseInt(value, -32768, 32767, n))
                badLine(source, lineNo, "LingerTime must be a number");
            age.fLingerTime = int(n);
        } else if (key.compareNoCase("SequencePrefix") == 0) {
            if (!parseInt(value, -32768, 32767, n))
                badLine(source, lineNo, "SequencePrefix must be a number from -32768 to 32767");
            age.fSeqPrefix = int(n);
        } else if (key.compareNoCase("ReleaseVersion") == 0) {
            if (!parseInt(value, 0, 0xFFFFFFFFll, n))
                badLine(source, lineNo, "ReleaseVersion must be a number");
            age.fReleaseVersion = uint32_t(n);
        } else if (key.compareNoCase("Page") == 0) {
            // Name,Number[,Flags]; the name may itself hold commas.
            long last = value.findLast(',');
            if (last < 0)
                badLine(source, lineNo, "Page needs a name and a page number");
            plString head = value.left(size_t(last));
            plString tail = value.mid(size_t(last) + 1);
            long long flags = 0;
            // Split from the right, since the name may hold commas. In "Hall,3,1" the part before
            // the last comma ends in a number, so 3 is the page and 1 the flags. In "Hall,Upper,3"
            // that part is "Upper", not a number, so 3 is the page, the flags stay 0 and the name
            // is "Hall,Upper".
            long prev = head.findLast(',');
            if (prev >= 0) {
                long long num;
                if (parseInt(head.mid(size_t(prev) + 1), -32768, 32767, num)) {
                    if (!parseInt(tail, 0, 0xFFFF, flags))
                        badLine(source, lineNo, "Page flags must be a number from 0 to 65535");
                    tail = head.mid(size_t(prev) + 1);
                    head = head.left(size_t(prev));
                }
            }
            if (!parseInt(tail, -32768, 32767, n))
                badLine(source, lineNo, "Page number must be a number from -32768 to 32767");
            PageEntry page;
            page.fName = head.trim();
            if (page.fName.empty())
                badLine(source, lineNo, "Page needs a name");
            page.fPageNum = int(n);
            page.fFlags = uint16_t(flags);
            age.fPages.push_back(page);
        } else {
            badLine(source, lineNo, plString::Format("unknown entry \"%s\"", key.c_str()));
        }
    }
    *this = age;
}

plString plAgeInfo::writeToText() const
{
    plString text;
    text += plString::Format("StartDateTime=%u\n", fStartDateTime);
    text += "DayLength=" + pfPrcHelper::FormatFloat(fDayLength) + "\n";
    text += plString::Format("MaxCapacity=%d\n", fMaxCapacity);
    text += plString::Format("LingerTime=%d\n", fLingerTime);
    text += plString::Format("SequencePrefix=%d\n", fSeqPrefix);
    text += plString::Format("ReleaseVersion=%u\n", fReleaseVersion);
    // The flags are written even when 0, which keeps names ending in a number readable: "Room,5"
    // as page 7 becomes "Room,5,7,0" and parses back correctly, whereas "Room,5,7" would be read
    // as page 5 of "Room" with flags 7.
    for (const PageEntry& page : fPages)
        text += plString::Format(
            "Page=%s,%d,%u\n", page.fName.c_str(), page.fPageNum, unsigned(page.fFlags));
    return text;
}

void plAgeInfo::writeToFile(const plString& path, int encryption, const uint32_t* key) const
{
    plString text = writeToText();
    // EncDetect has a meaning only for reading, so it is refused along with unknown kinds. The
    // test stands before the writer is made, so a bad argument throws before any file is touched.
    if (encryption < plEncryptedStream::EncNone || encryption >= plEncryptedStream::EncDetect)
        throw hsBadParamException(
            __FILE__, __LINE__, plString::Format("Unknown encryption kind %d", encryption).str());
    hsSafeFileWriter writer(path);
    plEncryptedStream S;
    // The key has to be in place before the stream is opened with its encryption kind.
    if (key)
        S.setKey(key);
    if (!S.open(writer, static_cast<plEncryptedStream::EncryptionType>(encryption)))
        throw hsFileException(
            __FILE__, __LINE__, plString::Format("Cannot create %s", path.c_str()).str());
    S.writeStr(text);
    // The stream is closed before the commit, so that the file put in place of the old one is
    // complete.
    S.close();
    writer.commit();
}

// Writes the settings as parameters of the Age tag and the pages as tags nested in it. The first
// endTag only ends the opening tag, so closeTag must follow the pages. The two common pages and
// the encryption kind are not written.
void plAgeInfo::prcWrite(pfPrcHelper* prc) const
{
    prc->startTag("Age");
    prc->writeParam("Name", fName);
    prc->writeParam("StartDateTime", (unsigned int)fStartDateTime);
    prc->writeParam("DayLength", fDayLength);
    prc->writeParam("MaxCapacity", fMaxCapacity);
    prc->writeParam("LingerTime", fLingerTime);
    prc->writeParam("SequencePrefix", fSeqPrefix);
    prc->writeParam("ReleaseVersion", (unsigned int)fReleaseVersion);
    prc->endTag();
    for (const PageEntry& page : fPages) {
        prc->startTag("Page");
        prc->writeParam("Name", page.fName);
        prc->writeParam("Number", page.fPageNum);
        prc->writeParamHex("Flags", page.fFlags, 4);
        prc->endTag(true);
    }
    prc->closeTag();
}
