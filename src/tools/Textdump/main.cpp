// Textdump: writes every page named on the command line as one PRC file,
// in a folder named after the page's age.

#include "ToolPaths.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "PRC/pfPrcHelper.h"
#include "ResManager/CleanFileName.h"
#include "ResManager/plResManager.h"
#include "Stream/hsMappedFile.h"
#include "Stream/hsSafeFileWriter.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

void usage()
{
    printf("Usage: Textdump [options] filename.prp\n\n");
    printf("Objects are written to Age_PRC\\filename.prc\n\n");
    printf("options:\n");
    printf("    -vtx   include vertex data\n");
    printf("    -tex   include texture data\n");
    printf("    -help  display this help message\n\n");
}

// The dynamic_cast tells a library exception, which also carries a source file and line, from any
// other, which has just its text. It returns the exit code 1 so that a catch block in main can
// print and leave in one statement.
int report(const std::exception& e)
{
    if (auto* hs = dynamic_cast<const hsException*>(&e))
        fprintf(stderr, "%s:%lu: %s\n", hs->File(), hs->Line(), hs->what());
    else
        fprintf(stderr, "Textdump Exception: %s\n", e.what());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A call without arguments counts as a request for help, so the exit code is 0, as with -help.
    if (argc < 2) {
        usage();
        return 0;
    }
    // Both bits start set, which leaves vertex and texture data out. An option clears a bit to let
    // its data in, and -vtx is the one that does so.
    unsigned exclude = pfPrcHelper::kExcludeTextureData | pfPrcHelper::kExcludeVertexData;
    bool header = true;
    std::vector<std::string> pages;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Pages are collected here and read after the whole command line has been parsed, so an
        // option holds for each page wherever it stands: "a.prp -vtx" does the same as "-vtx
        // a.prp".
        if (arg[0] != '-') {
            pages.push_back(arg);
            continue;
        }
        // Lets "--vtx" match "-vtx". Reading arg[1] is in bounds because arg[0] is '-', so at
        // worst it is the terminator. argv[i] keeps the text as typed for the error message.
        if (arg[1] == '-')
            ++arg;
        if (strcmp(arg, "-vtx") == 0) {
            exclude &= ~unsigned(pfPrcHelper::kExcludeVertexData);
            printf("Warning: Including Vertex data\n");
        } else if (strcmp(arg, "-tex") == 0) {
            printf("Note: Texture data unsupported. -tex will be ignored for this export\n");
        } else if (strcmp(arg, "-nohdr") == 0) {
            header = false;
        } else if (strcmp(arg, "-help") == 0) {
            usage();
            return 0;
        } else {
            fprintf(stderr, "Error: Unrecognized option %s\n", argv[i]);
            return 1;
        }
    }

    plDebug::Init(plDebug::kAll);
    // Page files are mapped, and a mapped file that shrinks on disk raises a fault on access
    // instead of a read error, so the guard has to be in place before the first ReadPage.
    hsMappedFile::InstallFaultGuard("Error: a page file changed on disk while it was being read\n");
    // A run stopped by a signal takes its temporary files with it.
    hsSafeFileWriter::RemoveOnStopSignals();
    plResManager mgr;
    mgr.setMapPageFiles(true);
    for (const std::string& path : pages) {
        plPageInfo* page = nullptr;
        try {
            page = mgr.ReadPage(path.c_str());
        } catch (const std::exception& e) {
            return report(e);
        } catch (...) {
            fprintf(stderr, "Undefined error!\n");
            return 1;
        }

        // The age name comes from the page: made file-safe, it cannot put
        // the output folder anywhere but beside the page.
        std::string folder
            = ToolPaths::Folder(path) + CleanFileName(page->getAge(), false).str() + "_PRC/";
        // With path "dat/Foo.prp" and a cleaned age name of "Bar", folder is "dat/Bar_PRC/", file
        // is "Foo.prc" and outPath is "dat/Bar_PRC/Foo.prc".
        std::string file = ToolPaths::FileName(ToolPaths::ReplaceSuffix(path, ".prc"));
        std::string outPath = folder + file;
        // Checked before the folder is created, so a name that is too long leaves nothing behind
        // on disk.
        if (!ToolPaths::FitsPlatform(outPath)) {
            fprintf(stderr, "Error: The output name %s is too long\n", outPath.c_str());
            return 1;
        }
        // The error_code overload does not throw, and ec is not examined: a folder that already
        // exists is no error, and one that could not be made is left for the opening of the output
        // file to report.
        std::error_code ec;
        std::filesystem::create_directory(folder, ec);
        printf("Writing %s\n", outPath.c_str());
        fflush(stdout);

        // Declared outside the try blocks because opening and writing report failures differently,
        // yet both need the same writer. The unique_ptr destroys it on each early return.
        std::unique_ptr<hsSafeFileWriter> writer;
        try {
            writer = std::make_unique<hsSafeFileWriter>(outPath.c_str());
        } catch (const hsException&) {
            fprintf(stderr, "Error opening %s for writing!\n", outPath.c_str());
            return 1;
        }
        try {
            writer->stream()->setVer(page->getVer());
            {
                // The inner block ends prc before commit(), so nothing can still write through it
                // once the file is committed.
                pfPrcHelper prc(writer->stream());
                prc.exclude(exclude);
                if (header) {
                    // The text needs 28 characters, 9 for the label and 19 for a date and time
                    // with a four-digit year, plus the terminator.
                    char created[64];
                    time_t now = time(nullptr);
                    strftime(
                        created, sizeof(created), "Created: %Y/%m/%d %H:%M:%S", localtime(&now));
                    prc.writeComment("Generator: Textdump");
                    prc.writeComment(plString("Source: ") + path.c_str());
                    prc.writeComment(created);
                    prc.writeNewline();
                }
                mgr.WritePagePrc(&prc, page);
            }
            // Reached only when the page was written without an exception; the catch blocks below
            // return without committing.
            writer->commit();
        } catch (const std::exception& e) {
            return report(e);
        } catch (...) {
            fprintf(stderr, "Undefined error!\n");
            return 1;
        }
        mgr.UnloadPage(page->getLocation());
    }
    return 0;
}
