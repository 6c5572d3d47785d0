// Versionshift: reads each page named on the command line and writes it
// again in the target engine version, as "<page>.<version>".

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "ResManager/plResManager.h"
#include "Stream/hsMappedFile.h"
#include "Stream/hsSafeFileWriter.h"
#include "ToolPaths.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

// Gives the name for the printed report. A value without a case becomes "Unknown", so the report
// line can be printed for whatever version the manager holds.
const char* versionLongName(uint32_t ver)
{
    switch (ver) {
    case PlasmaVer::Prime:
        return "Prime";
    case PlasmaVer::PotS:
        return "PotS";
    case PlasmaVer::MOUL:
        return "MOUL";
    case PlasmaVer::EoA:
        return "EoA";
    case PlasmaVer::HexIsle:
        return "HexIsle";
    case PlasmaVer::Universal:
        return "Universal";
    default:
        return "Unknown";
    }
}

// The result becomes the suffix of the output file, so changing a string here changes the names of
// the files written. The target in main is one of the six listed versions, so "err" does not reach
// a file name from there.
const char* versionShortName(uint32_t ver)
{
    switch (ver) {
    case PlasmaVer::Prime:
        return "prime";
    case PlasmaVer::PotS:
        return "pots";
    case PlasmaVer::MOUL:
        return "moul";
    case PlasmaVer::EoA:
        return "eoa";
    case PlasmaVer::HexIsle:
        return "hex";
    case PlasmaVer::Universal:
        return "universal";
    default:
        return "err";
    }
}

void usage()
{
    printf("Usage:  Versionshift [-to???] [-help] filename [filename] [...]\n\n");
    printf("  -toprime  Converts to Prime format (63.11) (Default)\n");
    printf("  -topots   Converts to Path of the Shell format (63.12)\n");
    printf("  -tomoul   Converts to Uru Live format\n");
    printf("  -toeoa    Converts to Myst V: End of Ages format\n");
    printf("  -tohex    Converts to Hex Isle format\n");
    printf("  -touniv   Converts to Universal format\n");
    printf("  -help     Displays this screen\n\n");
}

// Runs `work`, logging a library exception as "file:line: message", any
// other exception by its text. Returns false when something was thrown.
template <class Work> bool guarded(Work work)
{
    // Handlers are tried in order, so hsException has to stand before std::exception, or its file
    // and line would be lost from the log.
    try {
        work();
        return true;
    } catch (const hsException& e) {
        plDebug::Error("%s:%lu: %s", e.File(), e.Line(), e.what());
    } catch (const std::exception& e) {
        plDebug::Error("%s", e.what());
    } catch (...) {
        plDebug::Error("Undefined error!");
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        usage();
        return 0;
    }

    plDebug::Init(plDebug::kAll);
    hsMappedFile::InstallFaultGuard("Error: a page file changed on disk while it was being read\n");
    // A run stopped by a signal takes its temporary files with it.
    hsSafeFileWriter::RemoveOnStopSignals();
    plResManager mgr;
    mgr.setMapPageFiles(true);
    // Options are applied while the arguments are walked, so a target holds for the files after it
    // until the next one: "a.prp -tomoul b.prp" writes a.prp.prime and b.prp.moul.
    PlasmaVer target = PlasmaVer::Prime;
    int converted = 0;

    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Accepts "--tomoul" for "-tomoul". A file name cannot start with '-', but "./-a.prp"
        // reaches the conversion below.
        if (arg[0] == '-' && arg[1] == '-')
            ++arg;
        if (arg[0] == '-') {
            if (strcmp(arg, "-toprime") == 0) {
                target = PlasmaVer::Prime;
            } else if (strcmp(arg, "-topots") == 0) {
                target = PlasmaVer::PotS;
            } else if (strcmp(arg, "-tomoul") == 0) {
                target = PlasmaVer::MOUL;
            } else if (strcmp(arg, "-toeoa") == 0) {
                target = PlasmaVer::EoA;
            } else if (strcmp(arg, "-tohex") == 0) {
                target = PlasmaVer::HexIsle;
            } else if (strcmp(arg, "-touniv") == 0) {
                target = PlasmaVer::Universal;
            } else if (strcmp(arg, "-help") == 0) {
                // Files named before -help have already been converted at this point; those after
                // it are not read, and the closing summary is not printed.
                usage();
                return 0;
            } else {
                plDebug::Error("Error: Unrecognized option %s", argv[i]);
                return 1;
            }
            continue;
        }

        const std::string path = argv[i];
        // The suffix is added to the whole name, not put in place of the old one: "Foo.prp"
        // becomes "Foo.prp.moul", so the output never has the name of its source.
        const std::string outPath = path + "." + versionShortName(target);
        if (!ToolPaths::FitsPlatform(outPath)) {
            plDebug::Error("Error: The output name %s is too long", outPath.c_str());
            return 1;
        }

        plPageInfo* page = nullptr;
        // The lambda sets page through its reference capture. When it throws, page is still null,
        // so the return has to come before the first use of page.
        if (!guarded([&] { page = mgr.ReadPage(path.c_str()); }))
            return 1;
        // Held as a copy because UnloadPage needs it at the end of the pass, when the page itself
        // is about to go away.
        const plLocation location = page->getLocation();
        printf("PageID: %s (%08X)\n", location.toString().c_str(), location.unparse());
        printf("Page Flags: %d\n", int(location.getFlags()));
        printf("Age Name: %s\n", page->getAge().c_str());
        printf("Page Name: %s\n", page->getPage().c_str());
        // Has to be asked before setVer below: from then on the manager is set to the target, and
        // this line is meant to show what the page was read as.
        printf("Plasma Version: %s\n", versionLongName(mgr.getVer()));
        printf("Keyring: %d keys\n", int(mgr.getKeyCollector().countKeys(location, false)));
        printf("Objects Read: %d\n", int(page->getNumObjects()));
        // Puts the report out before the conversion starts, so it can be seen even if the write
        // fails.
        fflush(stdout);

        // WritePage takes no version argument; the manager carries it, so the target has to be set
        // between the read and the write.
        mgr.setVer(target, true);
        // The result is kept rather than acted on at once, so that the page is unloaded after a
        // failed write too. The return for that case follows the unload.
        bool written = guarded([&] { mgr.WritePage(outPath.c_str(), page); });
        if (written)
            printf("Objects Written: %d\n\n", int(page->getNumObjects()));
        fflush(stdout);
        // The page is no longer needed; a long list of pages never holds more
        // than one in memory.
        guarded([&] { mgr.UnloadPage(location); });
        if (!written)
            return 1;
        // An exception while unloading is logged but does not stop the run: the output was
        // written, so the page still counts.
        ++converted;
    }

    // Reached only when no named page failed. A command line with nothing but target options also
    // comes here and reports 0 files.
    printf("Done!  Successfully transcoded %d files!\n", converted);
    return 0;
}
