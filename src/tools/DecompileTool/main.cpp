// DecompileTool: writes PRC text for a page, an age, one object of a page
// or a raw object file of a given engine version.

#include "ObjectSpec.h"
#include "ToolPaths.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "Objects/hsKeyedObject.h"
#include "PRC/pfPrcHelper.h"
#include "ResManager/plResManager.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsMappedFile.h"
#include "Stream/hsSafeFileWriter.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lists the short option names; the loop in main also takes --out, --ver, --extract and -?. The
// text is separate from that loop and from the version table, so a new option or version has to be
// added in both places.
void usage(const char* program)
{
    printf("Usage: %s [options] filename\n\n", program);
    printf("Options:\n");
    printf("\t-o file      Write output to `file`\n");
    printf("\t-v ver       Select input version (prime, pots, moul, eoa, hex, universal)\n");
    printf("\t             (for use with Creatables; PRP versions are determined automatically)\n");
    printf("\t-x type:name Decompile a single object from a PRP file\n");
    printf("\t--novtx      Don't include vertex data\n");
    printf("\t--notex      Don't include texture data\n");
    printf("\t--help       Display this help message and then exit\n\n");
}

// Matches the whole word in lower case; main lowers the argument first, so "MOUL" finds "moul". On
// false, ver keeps its old value.
bool versionFromWord(const plString& word, PlasmaVer& ver)
{
    static const struct {
        const char* name;
        uint32_t ver;
    } names[] = { { "prime", PlasmaVer::Prime }, { "pots", PlasmaVer::PotS },
        { "moul", PlasmaVer::MOUL }, { "eoa", PlasmaVer::EoA }, { "hex", PlasmaVer::HexIsle },
        { "universal", PlasmaVer::Universal } };
    for (const auto& entry : names)
        if (word == entry.name) {
            ver = entry.ver;
            return true;
        }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        usage(argv[0]);
        return 0;
    }
    // The program name is left out, so args[0] is the first real argument.
    std::vector<plString> args(argv + 1, argv + argc);
    plString input, output = "out.prc";
    PlasmaVer ver = PlasmaVer::pvUnknown;
    // Stays false unless -v is given; the check after the loop uses it to refuse a raw object file
    // without a version.
    bool haveVersion = false;
    bool haveSpec = false;
    ObjectSpec spec;
    unsigned exclude = 0;
    // Options and the file name may come in any order. A repeated -o or -v replaces the earlier
    // one, while the first plain word stays the input and later ones are ignored with a warning.
    for (size_t i = 0; i < args.size(); ++i) {
        const plString& arg = args[i];
        if (arg == "-o" || arg == "--out") {
            if (i + 1 >= args.size()) {
                fprintf(stderr, "Error: expected filename\n");
                return 1;
            }
            // The increment consumes the value, so the loop does not see it again as an option or
            // as the input.
            output = args[++i];
        } else if (arg == "-v" || arg == "--ver") {
            if (i + 1 >= args.size()) {
                fprintf(stderr, "Error: expected version specifier\n");
                return 1;
            }
            plString word = args[++i].toLower();
            if (!versionFromWord(word, ver)) {
                fprintf(stderr, "Error: unrecognized version: %s\n", word.c_str());
                return 1;
            }
            haveVersion = true;
        } else if (arg == "-x" || arg == "--extract") {
            if (i + 1 >= args.size()) {
                fprintf(stderr, "Error: expected object specifier");
                return 1;
            }
            ++i;
            plString error;
            if (!ObjectSpec::Parse(args, i, spec, error)) {
                fprintf(stderr, "Error: %s\n", error.c_str());
                return 1;
            }
            haveSpec = true;
        } else if (arg == "--notex") {
            // The flags are combined, so --notex and --novtx can be used together.
            exclude |= pfPrcHelper::kExcludeTextureData;
            fprintf(stderr, "Warning: omitting texture data; output files wil be incomplete\n");
        } else if (arg == "--novtx") {
            exclude |= pfPrcHelper::kExcludeVertexData;
            fprintf(stderr, "Warning: omitting vertex data; output files wil be incomplete\n");
        } else if (arg == "-?" || arg == "--help") {
            usage(argv[0]);
            return 0;
        } else if (arg.startsWith("-")) {
            fprintf(stderr, "Warning: unrecognized option %s\n", arg.c_str());
        } else if (input.empty()) {
            input = arg;
        } else {
            fprintf(stderr, "Warning: ignoring extra parameter %s\n", arg.c_str());
        }
    }

    // The suffix alone selects how the input is read: as a page, as an age, or else as a single
    // raw object, which needs the version from the command line.
    const std::string suffix = ToolPaths::Suffix(input.str());
    const bool isPage = suffix == ".prp";
    const bool isAge = suffix == ".age";
    if (!haveVersion && !isPage && !isAge) {
        fprintf(stderr, "Error: Plasma version must be specified for object decompilation\n");
        return 1;
    }

    plDebug::Init(plDebug::kAll);
    // Installed before any page is read: page files are mapped below, and touching a mapping whose
    // file has been cut short raises a signal, which the catch blocks here would not see.
    hsMappedFile::InstallFaultGuard("Error: a page file changed on disk while it was being read\n");
    // A run stopped by a signal takes its temporary files with it.
    hsSafeFileWriter::RemoveOnStopSignals();
    plResManager mgr;
    mgr.setMapPageFiles(true);
    // Without -v, which pages and ages do not require, ver is still pvUnknown here.
    mgr.setVer(ver, true);
    // Everything is read, and a named object looked up, before the output
    // is opened, so that a run that finds nothing to write leaves an
    // existing output file as it was.
    plPageInfo* page = nullptr;
    // What is set after reading decides what gets written: page, age or obj, with key set beside
    // page for -x. Only obj is owned here. key and obj are declared after mgr, so they are
    // destroyed before it.
    plAgeInfo* age = nullptr;
    plKey key;
    std::unique_ptr<plCreatable> obj;
    try {
        if (isPage) {
            page = mgr.ReadPage(input);
            if (haveSpec) {
                // The -x specifier is used only for a page, and is looked up in that page's
                // location.
                key = spec.find(mgr, page->getLocation());
                if (!key) {
                    fprintf(stderr, "Object %s:%s does not exist\n", spec.typeName().c_str(),
                        spec.name.c_str());
                    return 1;
                }
            }
        } else if (isAge) {
            age = mgr.ReadAge(input, false);
        } else {
            // The stream is given the version chosen with -v, as a raw object is read without a
            // page around it to supply one.
            hsFileStream in(ver);
            if (!in.open(input, fmRead)) {
                fprintf(stderr, "Error opening input file\n");
                return 1;
            }
            obj.reset(mgr.ReadCreatable(&in, false, 0));
            if (!obj) {
                fprintf(stderr, "Error: %s holds no object of a known class\n", input.c_str());
                return 1;
            }
        }
    } catch (const hsException& e) {
        // Listed before std::exception so that the source file and line, which only this type
        // offers, can be reported.
        fprintf(stderr, "%s:%lu: %s\n", e.File(), e.Line(), e.what());
        return 1;
    } catch (const std::exception& e) {
        fprintf(stderr, "Caught Exception: %s\n", e.what());
        return 1;
    }

    // The output goes to a temporary file that replaces `output` only when
    // the whole text was written.
    try {
        hsSafeFileWriter writer(output);
        {
            // The inner block destroys the helper before commit, so it cannot touch the stream
            // once the file is put in place.
            pfPrcHelper prc(writer.stream());
            // Must precede the writing calls, which use this helper.
            prc.exclude(exclude);
            // key has to be tested before page: with -x both are set, and testing page first would
            // write the whole page instead of the one object.
            if (key)
                key->getObj()->prcWrite(&prc);
            else if (page)
                mgr.WritePagePrc(&prc, page);
            else if (age)
                mgr.WriteAgePrc(&prc, age);
            else
                obj->prcWrite(&prc);
        }
        // An exception thrown earlier skips this call, so an existing output file keeps its
        // contents.
        writer.commit();
    } catch (const hsException& e) {
        fprintf(stderr, "%s:%lu: %s\n", e.File(), e.Line(), e.what());
        return 1;
    } catch (const std::exception& e) {
        fprintf(stderr, "Caught Exception: %s\n", e.what());
        return 1;
    }
    // Reached only after a successful commit; with the default output name, the text is now in
    // out.prc.
    printf("Successfully decompiled %s!\n", input.c_str());
    return 0;
}
