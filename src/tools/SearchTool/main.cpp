// SearchTool: prints every line of the objects' PRC text that contains a
// pattern, with the file, the object's class and name and the line number.

#include "Debug/hsExceptions.h"
#include "Objects/hsKeyedObject.h"
#include "PRC/pfPrcHelper.h"
#include "ResManager/pdUnifiedTypeMap.h"
#include "ResManager/plResManager.h"
#include "Stream/hsMappedFile.h"
#include "Stream/hsRAMStream.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

// Prints the lines of one object's text that hold the pattern. A line
// ends at '\n' or a zero byte; lines are numbered from 1 and printed
// without their leading spaces and tabs, once however often they match.
void searchText(const char* file, const char* className, const plString& objName,
    const uint8_t* text, size_t size, const std::string& pattern)
{
    // A line never holds a line end or a zero byte, so such a pattern
    // matches nothing.
    if (pattern.find('\n') != std::string::npos || pattern.find('\0') != std::string::npos)
        return;
    const char* begin = reinterpret_cast<const char*>(text);
    const char* end = begin + size;
    // Text after a zero byte belongs to no line the reader would see.
    if (const void* zero = memchr(begin, 0, size))
        end = static_cast<const char*>(zero);
    const char* counted = begin; // lines before this point are counted
    unsigned line = 1;
    const char* from = begin;
    while (from < end) {
        const char* hit = pattern.empty() ? from
                                          : static_cast<const char*>(memmem(from,
                                              size_t(end - from), pattern.data(), pattern.size()));
        if (!hit)
            break;
        const char* lineStart = hit;
        while (lineStart > begin && lineStart[-1] != '\n')
            --lineStart;
        for (const char* p = counted; p < lineStart;) {
            const void* nl = memchr(p, '\n', size_t(lineStart - p));
            if (!nl)
                break;
            ++line;
            p = static_cast<const char*>(nl) + 1;
        }
        counted = lineStart;
        const char* lineEnd = static_cast<const char*>(memchr(hit, '\n', size_t(end - hit)));
        if (!lineEnd)
            lineEnd = end;
        const char* shown = lineStart;
        while (shown < lineEnd && (*shown == ' ' || *shown == '\t'))
            ++shown;
        printf("%s:[%s]%s:%u: %.*s\n", file, className, objName.c_str(), line, int(lineEnd - shown),
            shown);
        from = lineEnd + 1;
        if (lineEnd == end)
            break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "Usage: %s pattern file1 [file2 [...]]\n\n", argv[0]);
        return 1;
    }
    const std::string pattern = argv[1];
    hsMappedFile::InstallFaultGuard("Error: a page file changed on disk while it was being read\n");
    plResManager mgr;
    mgr.setMapPageFiles(true);
    hsRAMStream text(PlasmaVer::pvUnknown);
    pfPrcHelper prc(&text);
    prc.exclude(pfPrcHelper::kExcludeTextureData | pfPrcHelper::kExcludeVertexData);
    for (int i = 2; i < argc; ++i) {
        const char* file = argv[i];
        plPageInfo* page = nullptr;
        try {
            page = mgr.ReadPage(file);
        } catch (const hsException& e) {
            fprintf(stderr, "Error reading %s: %s\n", file, e.what());
            continue;
        } catch (...) {
            fprintf(stderr, "Undefined error reading %s\n", file);
            continue;
        }
        const plLocation location = page->getLocation();
        try {
            for (short type : mgr.getTypes(location, false)) {
                for (const plKey& key : mgr.getKeys(location, type, false)) {
                    hsKeyedObject* obj = hsKeyedObject::Convert(key->getObj(), true);
                    if (!key.isLoaded() || !obj)
                        continue;
                    // The writer hands its text over whenever an outermost
                    // element closes, so one writer serves every object.
                    text.clear();
                    obj->prcWrite(&prc);
                    text.rewind();
                    const char* className = pdUnifiedTypeMap::ClassName(key->getType());
                    searchText(file, className ? className : "", key->getName(), text.data(),
                        text.size(), pattern);
                }
            }
        } catch (const hsException& e) {
            fprintf(stderr, "Error reading %s: %s\n", file, e.what());
        } catch (...) {
            fprintf(stderr, "Undefined error reading %s\n", file);
        }
        mgr.UnloadPage(location);
    }
    return 0;
}
