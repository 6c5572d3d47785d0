// Rebinder: takes a page apart into a header file (.prd) and one object
// file (.po) per object, and builds a page from such files.

#include "ToolPaths.h"

#include "Debug/hsExceptions.h"
#include "Objects/hsKeyedObject.h"
#include "ResManager/CleanFileName.h"
#include "ResManager/pdUnifiedTypeMap.h"
#include "ResManager/plKeyCollector.h"
#include "ResManager/plResManager.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsSafeFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Ends the run with exit code 1 after its message was printed.
struct Failure { };

void usage()
{
    printf("Usage: Rebinder [-x|-r] filename.prp\n");
    printf("       Rebinder [-c] filename.prd\n\n");
    printf("If you're not handy with a hex editor, turn back now!\n\n");
    printf("Options:  -x    Extract a PRP file\n");
    printf("          -r    (Default) Unpacks and repacks the PRP file.  Temp files\n");
    printf("                are automatically deleted after the operation is finished.\n");
    printf("          -c    (Default for .prd files) Create a PRP file from a PRD.\n\n");
    printf("PRD Format\n");
    printf("    [4]   \"PRD\\0\"\n");
    printf("    [2]   Length of Age Name\n");
    printf("    [?]   Age Name\n");
    printf("    [2]   Length of Page Name\n");
    printf("    [?]   Page Name\n");
    printf("    [2:2] Plasma Version [Major:Minor] (Use 0 for EOA)\n");
    printf("    [4]   PageID (actual value)\n");
    printf("    [2]   Location Flags\n\n");
    printf("Objects are read from Age_Page_PRP\\*.po\n\n");
}

enum class Target { Header, Page };

// The path with its suffix changed to the header file's or the page's.
std::string swapPageExtension(const std::string& path, Target target)
{
    // A path with neither suffix has the wanted one appended rather than swapped: for
    // Target::Header "city.prp" becomes "city.prd", but "city.dat" becomes "city.dat.prd".
    std::string suffix = ToolPaths::Suffix(path);
    const char* want = target == Target::Header ? ".prd" : ".prp";
    const char* other = target == Target::Header ? ".prp" : ".prd";
    if (suffix == want)
        return path;
    if (suffix == other)
        return ToolPaths::ReplaceSuffix(path, want);
    return path + want;
}

// Prints its own message and throws Failure, which main turns into exit code 1 without printing
// anything more.
void requireFits(const std::string& path)
{
    if (!ToolPaths::FitsPlatform(path)) {
        fprintf(stderr, "Error: The path %s is too long\n", path.c_str());
        throw Failure();
    }
}

// The inverse of versionFromWords for the named versions. Any other version is split by its bits,
// bits 12 to 23 giving the major word and the low 12 bits the minor: 0x3F00B would give 63 and 11.
void versionWords(PlasmaVer ver, int16_t& major, int16_t& minor)
{
    switch (uint32_t(ver)) {
    case PlasmaVer::Universal:
        major = 0x7FFF;
        minor = 0x7FFF;
        break;
    case PlasmaVer::EoA:
        major = -1;
        minor = 1;
        break;
    case PlasmaVer::HexIsle:
        major = -1;
        minor = 2;
        break;
    case PlasmaVer::Prime:
        major = 63;
        minor = 11;
        break;
    case PlasmaVer::PotS:
        major = 63;
        minor = 12;
        break;
    case PlasmaVer::MOUL:
        major = 70;
        minor = 0;
        break;
    default:
        major = int16_t((int32_t(uint32_t(ver)) >> 12) & 0xFFF);
        minor = int16_t(uint32_t(ver) & 0xFFF);
    }
}

// The version of the header file's words; `current` where the words leave
// the family member open. False for an unknown major.
bool versionFromWords(int16_t major, int16_t minor, PlasmaVer current, PlasmaVer& ver)
{
    // The minor word matters only for majors -1 and 63, which two named versions share. Majors 70
    // and 0x7FFF accept any minor.
    switch (major) {
    case 0x7FFF:
        ver = PlasmaVer::Universal;
        return true;
    case 70:
        ver = PlasmaVer::MOUL;
        return true;
    case -1:
        // The enumerators are wrapped so that every arm of the conditional has the type of
        // `current`.
        ver = minor == 1 ? PlasmaVer(PlasmaVer::EoA)
            : minor == 2 ? PlasmaVer(PlasmaVer::HexIsle)
                         : current;
        return true;
    case 63:
        ver = minor == 11 ? PlasmaVer(PlasmaVer::Prime)
            : minor == 12 ? PlasmaVer(PlasmaVer::PotS)
                          : current;
        return true;
    default:
        return false;
    }
}

// The age and page names come from the file, so they are made file-safe: a
// name holding a folder separator must not put the folder (whose .po files a
// repack deletes) anywhere but beside the input file.
std::string objectFolderName(const std::string& path, const plString& age, const plString& page)
{
    // With names that cleaning leaves alone, age "A" and page "B" give "A_B_PRP/" in the folder of
    // `path`. The closing slash is needed, because unpack and listObjectFiles append file names
    // directly.
    return ToolPaths::Folder(path) + CleanFileName(age, false).str() + "_"
        + CleanFileName(page, false).str() + "_PRP/";
}

// The .po files of an object folder, sorted by name so that packing is the
// same on every platform.
std::vector<std::string> listObjectFiles(const std::string& folder)
{
    // A folder that cannot be opened sets `ec` and yields an empty list instead of an exception.
    // unpack relies on this, since its folder normally does not exist yet.
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The match is case-sensitive, and a file named just ".po" does not count because
        // something must stand before the suffix.
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".po") == 0
            && it->is_regular_file(ec))
            files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    for (std::string& name : files)
        name = folder + name;
    return files;
}

// Unpacks the page; returns the header file's path and leaves the
// manager's version at the page's.
std::string unpack(plResManager& mgr, const std::string& path, bool repack)
{
    plPageInfo* page = mgr.ReadPage(path.c_str(), true);
    // The version must be taken after ReadPage, which sets it from the page.
    const PlasmaVer ver = mgr.getVer();
    const plLocation location = page->getLocation();

    std::string folder = objectFolderName(path, page->getAge(), page->getPage());
    requireFits(folder);
    std::vector<std::string> existing = listObjectFiles(folder);
    // create packs every .po file it finds in this folder, and a repack then deletes them. Files
    // left from earlier would therefore end up in the page and be lost, so a repack stops here,
    // while an extraction only warns.
    if (!existing.empty()) {
        if (repack) {
            fprintf(
                stderr, "Error: The object folder %s already holds object files\n", folder.c_str());
            throw Failure();
        }
        fprintf(
            stderr, "Warning: The object folder %s already holds object files\n", folder.c_str());
    }

    std::string header = swapPageExtension(path, Target::Header);
    requireFits(header);
    {
        hsSafeFileWriter writer(header.c_str(), PlasmaVer::pvUnknown);
        hsFileStream* S = writer.stream();
        // The fourth byte is the literal's terminating zero; create compares all four bytes.
        S->write(4, "PRD");
        // Each length is stored in 16 bits. A longer name would have its length cut by the cast,
        // and the reader would then take the wrong number of characters and misread everything
        // after them.
        if (page->getAge().len() > 0xFFFF || page->getPage().len() > 0xFFFF)
            throw hsBadParamException(
                __FILE__, __LINE__, "Age or page name too long for a header file");
        S->writeShort(uint16_t(page->getAge().len()));
        S->writeStr(page->getAge());
        S->writeShort(uint16_t(page->getPage().len()));
        S->writeStr(page->getPage());
        int16_t major, minor;
        versionWords(ver, major, minor);
        // A major of -1 is stored as 0xFFFF and becomes -1 again when create casts it back to
        // int16_t.
        S->writeShort(uint16_t(major));
        S->writeShort(uint16_t(minor));
        location.write(S);
        writer.commit();
    }

    // The result is not checked here: a folder that already exists is acceptable, and one that
    // could not be made shows up below when the first object file cannot be created.
    std::error_code ec;
    fs::create_directory(folder, ec);
    // Holds the file names given out in this run. The type is part of each name, so only objects
    // of one type can clash: two that clean to "Door" with type 1 become "[0001]Door.po" and
    // "[0001]Door#2.po".
    std::set<std::string> used;
    for (short type : mgr.getTypes(location, false)) {
        for (const plKey& key : mgr.getKeys(location, type, false)) {
            std::string base = folder + plString::Format("[%04hX]", type).str()
                + CleanFileName(key->getName(), false).str();
            std::string file = base + ".po";
            // Names that clean to the same file name stay apart.
            for (int n = 2; used.count(file); ++n)
                file = base + plString::Format("#%d.po", n).str();
            used.insert(file);
            requireFits(file);
            // Declared outside the try block so that only a failed creation gets the short message
            // below. An exception while writing or committing passes through to main with its own
            // text.
            std::unique_ptr<hsSafeFileWriter> out;
            try {
                out = std::make_unique<hsSafeFileWriter>(file.c_str(), ver);
            } catch (const hsException&) {
                fprintf(stderr, "Error: Cannot create %s\n", file.c_str());
                throw Failure();
            }
            // create depends on this layout: the class index in the first two bytes, followed by
            // the object's key.
            mgr.WriteCreatable(out->stream(), key->getObj());
            out->commit();
        }
    }
    return header;
}

// Builds the page from a header file and its object folder; returns the
// object files used.
std::vector<std::string> create(const std::string& headerPath, PlasmaVer current)
{
    // The version is unknown until its two words have been read, so the stream starts without one.
    hsFileStream in(PlasmaVer::pvUnknown);
    if (!in.open(headerPath.c_str(), fmRead)) {
        fprintf(stderr, "Error opening %s for reading!", headerPath.c_str());
        throw Failure();
    }
    char magic[4];
    // The size is tested first, so a file shorter than the magic is rejected without reading past
    // its end. The comma expression reads the bytes just before they are compared.
    if (in.size() < 4 || (in.read(4, magic), memcmp(magic, "PRD", 4) != 0)) {
        fprintf(stderr, "Error: Invalid input file!\n");
        throw Failure();
    }
    plString age, pageName;
    PlasmaVer ver;
    plLocation location;
    // Reads the fields in the order unpack writes them. A file that ends too early raises an
    // hsException, which is reported below as an incomplete header; the Failure thrown for a bad
    // version is not caught here and goes on to main.
    try {
        age = in.readStr(in.readShort());
        pageName = in.readStr(in.readShort());
        int16_t major = int16_t(in.readShort());
        int16_t minor = int16_t(in.readShort());
        if (!versionFromWords(major, minor, current, ver)) {
            fprintf(stderr, "Error: Invalid Plasma version: %hd.%hd\n", major, minor);
            throw Failure();
        }
        in.setVer(ver);
        location.read(&in);
    } catch (const hsException& e) {
        fprintf(
            stderr, "Error: %s is not a complete header file: %s\n", headerPath.c_str(), e.what());
        throw Failure();
    }
    in.close();

    plPageInfo page;
    page.setAge(age);
    page.setPage(pageName);
    page.setLocation(location);
    page.setReleaseVersion(0);
    page.setHeaderRevision(8);

    std::string pagePath = swapPageExtension(headerPath, Target::Page);
    // The folder follows from the names stored inside the header file, not from the header's own
    // file name, so a renamed .prd still finds its objects as long as it stays beside their
    // folder.
    std::string folder = objectFolderName(headerPath, age, pageName);
    requireFits(pagePath);
    requireFits(folder);
    std::vector<std::string> files = listObjectFiles(folder);

    // The class list is part of the page header, which is written before any object data. The
    // files are therefore opened twice: here for the class index in their first two bytes, and
    // below for their contents. Each class is listed once, in order of first appearance.
    std::vector<short> classList;
    for (const std::string& file : files) {
        hsFileStream S(ver);
        if (!S.open(file.c_str(), fmRead)) {
            fprintf(stderr, "Error: Cannot open %s\n", file.c_str());
            throw Failure();
        }
        short cls = short(S.readShort());
        if (std::find(classList.begin(), classList.end(), cls) == classList.end())
            classList.push_back(cls);
    }

    // In a repack of "city.prp" the header is "city.prd" and this path is "city.prp" again, so the
    // input page itself gets replaced. Nothing takes its place before commit, and a Failure thrown
    // on the way leaves the old page as it was.
    hsSafeFileWriter writer(pagePath.c_str(), ver);
    hsFileStream* out = writer.stream();
    out->setVer(ver);
    page.setClassList(classList);
    page.write(out);
    // The data begins right after the header. The index position and checksum are not known yet,
    // so they are filled in by writeSums at the end.
    const uint32_t dataStart = out->pos();

    plKeyCollector keys;
    std::vector<uint8_t> bytes;
    for (const std::string& file : files) {
        hsFileStream S(ver);
        if (!S.open(file.c_str(), fmRead)) {
            fprintf(stderr, "Error: Cannot open %s\n", file.c_str());
            throw Failure();
        }
        plKey key(new plKeyData);
        // The position must be taken before the bytes are written. The length covers the whole
        // file, class index included: if the data starts at 100 and the first file has 40 bytes,
        // its key gets 100 and 40, and the next key starts at 140.
        key->setStartPos(out->pos());
        key->setDataLen(S.size());
        bytes.resize(S.size());
        if (!bytes.empty())
            S.read(bytes.size(), bytes.data());
        out->write(bytes.size(), bytes.data());
        try {
            // The key follows the two-byte class index. It is read from the object file, whose
            // bytes have already been copied to the page unchanged.
            S.seek(2);
            key->getUoid().read(&S);
        } catch (const hsException& e) {
            fprintf(stderr, "Error: %s is not an object file: %s\n", file.c_str(), e.what());
            throw Failure();
        }
        // The index below lists only keys of `location`. An object of another page would take up
        // space in the data without being reachable through the index.
        if (key->getLocation() != location) {
            fprintf(stderr, "Error: %s belongs to page %s, not to %s\n", file.c_str(),
                key->getLocation().toString().c_str(), location.toString().c_str());
            throw Failure();
        }
        keys.add(key);
    }

    const uint32_t indexStart = out->pos();
    keys.sortKeys(location);
    std::vector<short> types = keys.getTypes(location, false);
    const bool blockLengths = plPageInfo::UsesBlockLengths(ver);
    out->writeInt(uint32_t(types.size()));
    for (short type : types) {
        // The collector's type number is converted to the one that `ver` uses before it goes into
        // the file.
        out->writeShort(uint16_t(pdUnifiedTypeMap::MappedToPlasma(type, ver)));
        // Remembers where the length field lies, because the size of the block is known only after
        // its keys are written. Zero holds the place until then.
        uint32_t lengthAt = out->pos();
        if (blockLengths) {
            out->writeInt(0);
            out->writeByte(0);
        }
        std::vector<plKey> list = keys.getKeys(location, type, false);
        out->writeInt(uint32_t(list.size()));
        for (const plKey& key : list)
            key->write(out);
        if (blockLengths) {
            uint32_t end = out->pos();
            out->seek(lengthAt);
            // The length counts what follows its own four bytes: the extra byte, the key count and
            // the keys. With the field at 1000 and the block ending at 1105 it is 101, that is 1 +
            // 4 + 96.
            out->writeInt(end - lengthAt - 4);
            // Returns to the end of the block, or the next type would overwrite this one's keys.
            out->seek(end);
        }
    }
    const uint32_t endPos = out->pos();
    page.setDataStart(dataStart);
    page.setIndexStart(indexStart);
    // The checksum is derived from the version and the two positions, not from the page's bytes,
    // so both positions must be final here. writeSums then stores all three values, and it has to
    // run before commit.
    page.setChecksum(plPageInfo::ChecksumFor(ver, dataStart, endPos));
    page.writeSums(out);
    writer.commit();
    return files;
}

int run(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        usage();
        return 0;
    }
    enum { Extract, Repack, Create } mode;
    std::string path;
    if (argc == 3) {
        if (strcmp(argv[1], "-x") == 0)
            mode = Extract;
        else if (strcmp(argv[1], "-r") == 0)
            mode = Repack;
        else if (strcmp(argv[1], "-c") == 0)
            mode = Create;
        else {
            usage();
            return 1;
        }
        path = argv[2];
    } else {
        path = argv[1];
        mode = ToolPaths::Suffix(path) == ".prd" ? Create : Repack;
    }

    {
        // Reports an unreadable input before any work begins. The inner scope closes the file
        // again before it is opened for real.
        hsFileStream probe(PlasmaVer::pvUnknown);
        if (!probe.open(path.c_str(), fmRead)) {
            fprintf(stderr, "Error opening %s for reading!", path.c_str());
            return 1;
        }
    }

    plResManager mgr;
    if (mode == Create) {
        // No page has been read in this mode, so there is no current version to fill in for an
        // open minor word.
        create(path, PlasmaVer::pvUnknown);
        return 0;
    }
    std::string header = unpack(mgr, path, mode == Repack);
    if (mode == Extract)
        return 0;
    std::vector<std::string> files = create(header, mgr.getVer());
    std::error_code ec;
    // Reached only after create has committed the page, since every failure before that throws and
    // leaves the object files in place. A file that cannot be removed does not change the exit
    // code.
    for (const std::string& file : files)
        fs::remove(file, ec);
    // The manager has read just one page, so the first location is that page's. Its names lead
    // back to the folder unpack used.
    plPageInfo* page = mgr.FindPage(mgr.getLocations().front());
    // Removing a directory works only when it is empty, so a folder that holds anything besides
    // the packed object files stays.
    fs::remove(objectFolderName(path, page->getAge(), page->getPage()), ec);
    fs::remove(header, ec);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A run stopped by a signal takes its temporary files with it.
    hsSafeFileWriter::RemoveOnStopSignals();
    // A Failure has already printed its message, so it only sets the exit code. The other handlers
    // print theirs and fall through to the same result.
    try {
        return run(argc, argv);
    } catch (const Failure&) {
        return 1;
    } catch (const hsException& e) {
        fprintf(stderr, "%s:%lu: %s\n", e.File(), e.Line(), e.what());
    } catch (const std::exception& e) {
        fprintf(stderr, "Error: %s\n", e.what());
    }
    return 1;
}
