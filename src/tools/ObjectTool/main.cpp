// ObjectTool: adds an object (a raw object file or PRC text) to a page,
// deletes one, or extracts one as a raw object file or PRC text.

#include "ObjectSpec.h"
#include "ToolPaths.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "Objects/hsKeyedObject.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcParser.h"
#include "ResManager/CleanFileName.h"
#include "ResManager/plResManager.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsSafeFileWriter.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// kNone holds until an action word is parsed, and main stops with the usage text if it is still
// set after parsing. When a command line has several action words, the last one wins.
enum Action { kNone = 0, kAdd = 1, kDel = 2, kExtract = 3 };

void usage(const char* program)
{
    fprintf(stderr, "Usage: %s filename.prp action [options]\n\n", program);
    fprintf(stderr, "actions:\n");
    fprintf(stderr, "    add filename        Insert an object (.po or .prc) into the PRP\n");
    fprintf(stderr, "    del type:object     Remove an object from the PRP\n");
    fprintf(stderr, "    extract type:object Extract an object (.po) from the PRP\n\n");
    fprintf(stderr, "options:\n");
    fprintf(stderr, "    -o filename     Specify the output file (extract mode)\n");
    fprintf(stderr, "    --prc           Do PRC decompilation (extract mode)\n");
    fprintf(stderr, "    --help          Display this help message and then exit\n\n");
}

// Reports an exception the way the tool does, for the step that failed.
int report(const std::exception& e, const char* otherForm)
{
    // An hsException knows the source file and line it came from, so these are printed. Other
    // exceptions go through otherForm, which is used as the printf format and so must hold exactly
    // one %s.
    if (auto* hs = dynamic_cast<const hsException*>(&e))
        fprintf(stderr, "%s:%lu: %s\n", hs->File(), hs->Line(), hs->what());
    else
        fprintf(stderr, otherForm, e.what());
    // The fixed 1 lets a catch block report and leave main with the failure code in one statement.
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        usage(argv[0]);
        return 1;
    }
    std::vector<plString> args(argv + 1, argv + argc);
    plString pagePath, inputPath, outputPath;
    ObjectSpec spec;
    Action action = kNone;
    bool prc = false;
    // Options, page path and action may come in any order. A parse error returns before the page
    // is read, so a bad command line leaves every file untouched.
    for (size_t i = 0; i < args.size(); ++i) {
        const plString& arg = args[i];
        // Action words are matched before the page path, so a page file named just "add" has to be
        // given as "./add".
        if (arg == "add" || arg == "del" || arg == "extract") {
            if (i + 1 >= args.size()) {
                fprintf(stderr,
                    arg == "add" ? "Missing input filename\n" : "Missing object specifier\n");
                return 1;
            }
            // Stepping onto the operand here keeps the loop from reading it as an option or as the
            // page path.
            ++i;
            if (arg == "add") {
                action = kAdd;
                inputPath = args[i];
            } else {
                action = arg == "del" ? kDel : kExtract;
                plString error;
                if (!ObjectSpec::Parse(args, i, spec, error)) {
                    fprintf(stderr, "Error: %s\n", error.c_str());
                    return 1;
                }
            }
        } else if (arg == "-o") {
            if (i + 1 >= args.size()) {
                fprintf(stderr, "Missing output filename\n");
                return 1;
            }
            outputPath = args[++i];
        } else if (arg == "--prc") {
            prc = true;
        } else if (arg == "--help") {
            usage(argv[0]);
            return 0;
        } else if (arg.startsWith("-")) {
            fprintf(stderr, "Unrecognized option: %s\nSee --help for usage details\n", arg.c_str());
            return 1;
        } else if (pagePath.empty()) {
            pagePath = arg;
        } else {
            // Only one bare word can be the page path, so a second one is taken for a mistyped
            // action: "a.prp remove x" stops at "remove".
            fprintf(stderr, "Unknown action: %s\nSee --help for usage details\n", arg.c_str());
            return 1;
        }
    }
    if (action == kNone || pagePath.empty()) {
        usage(argv[0]);
        return 1;
    }

    plDebug::Init(plDebug::kAll);
    // A run stopped by a signal takes its temporary files with it.
    hsSafeFileWriter::RemoveOnStopSignals();
    plResManager mgr;
    plPageInfo* page = nullptr;
    try {
        page = mgr.ReadPage(pagePath);
    } catch (const std::exception& e) {
        return report(e, "Caught exception: %s\n");
    } catch (...) {
        fprintf(stderr, "Undefined error!\n");
        return 1;
    }
    // The version and location come from the loaded page, so both must be read after ReadPage. The
    // version sets how raw objects are read and written below.
    const PlasmaVer pageVer = mgr.getVer();
    const plLocation location = page->getLocation();

    try {
        if (action == kAdd) {
            // Owns the new object until release(), so each early return below frees it.
            std::unique_ptr<plCreatable> obj;
            try {
                // Given with add, --prc forces the text parser whatever the file is called.
                if (inputPath.endsWith(".prc", false) || inputPath.endsWith(".xml", false) || prc) {
                    hsFileStream S(PlasmaVer::pvUnknown);
                    if (!S.open(inputPath, fmRead))
                        throw hsFileException(__FILE__, __LINE__,
                            plString::Format("Cannot open %s", inputPath.c_str()).str());
                    pfPrcParser parser;
                    parser.read(&S);
                    obj.reset(mgr.prcParseCreatable(parser.getRoot()));
                } else {
                    // A raw object file is read with the page's own version, because its binary
                    // layout depends on it.
                    hsFileStream S(pageVer);
                    if (!S.open(inputPath, fmRead))
                        throw hsFileException(__FILE__, __LINE__,
                            plString::Format("Cannot open %s", inputPath.c_str()).str());
                    obj.reset(mgr.ReadCreatable(&S, false, 0));
                }
            } catch (const std::exception& e) {
                return report(e, "Caught Exception: %s\n");
            }
            if (!obj) {
                fprintf(stderr, "Failure parsing %s\n", inputPath.c_str());
                return 1;
            }
            hsKeyedObject* keyed = hsKeyedObject::Convert(obj.get(), true);
            if (!keyed) {
                fprintf(stderr, "Creatable '%s' is not a keyed object\n", obj->ClassName());
                return 1;
            }
            // A second object of one class and name would make both of them
            // unreachable by name, here and in the engine.
            const plKey key = keyed->getKey();
            // Only keys of the same type are compared, so an equal name under another type is
            // accepted. The object's own key may already be in this list, and existing != key
            // keeps it from counting as its own duplicate.
            for (const plKey& existing : mgr.getKeys(location, key->getType(), true)) {
                if (existing != key && existing->getName() == key->getName()) {
                    fprintf(stderr, "The page already holds %s:%s\n", obj->ClassName(),
                        key->getName().c_str());
                    return 1;
                }
            }
            // From here the object is reached through its key, so obj must not delete it when this
            // block ends.
            obj.release();
            // The object may have been read with a key for another page. The key has to be moved
            // to this location before WritePage.
            mgr.getKeyCollector().MoveKey(key, location);
            mgr.WritePage(pagePath, page);
            return 0;
        }

        plKey key = spec.find(mgr, location);
        if (!key) {
            fprintf(stderr, "Could not find %s:%s\n", spec.typeName().c_str(), spec.name.c_str());
            return 1;
        }
        if (action == kDel) {
            // This changes only the loaded page; the file changes with the WritePage that follows.
            mgr.DelObject(key);
            mgr.WritePage(pagePath, page);
            return 0;
        }

        // Extract. The default name is safe as a file name in this folder.
        plString out = outputPath;
        // The cast keeps the type to four hex digits: type 1 and name Foo give "[0001]Foo.po", and
        // a type of -1 would print FFFF instead of FFFFFFFF.
        if (out.empty())
            out = plString::Format("[%04X]%s.%s", unsigned(uint16_t(spec.type)),
                CleanFileName(key->getName(), false).c_str(), prc ? "prc" : "po");
        // Checks a path from -o and the default name alike, since a long object name can also
        // exceed the limit. It comes before the writer creates anything.
        if (!ToolPaths::FitsPlatform(out.str())) {
            fprintf(stderr, "Error: The path %s is too long\n", out.c_str());
            return 1;
        }
        hsSafeFileWriter writer(out, pageVer);
        if (prc) {
            // The helper's scope ends before commit(), so it is done with the stream by then.
            pfPrcHelper helper(writer.stream());
            key->getObj()->prcWrite(&helper);
        } else {
            mgr.WriteCreatable(writer.stream(), key->getObj());
        }
        // Must stay last: an exception while writing skips it, and an earlier file at this path is
        // then kept.
        writer.commit();
    } catch (const std::exception& e) {
        return report(e, "Caught Exception: %s\n");
    } catch (...) {
        fprintf(stderr, "Undefined error!\n");
        return 1;
    }
    return 0;
}
