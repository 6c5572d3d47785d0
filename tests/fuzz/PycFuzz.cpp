// Compiled Python files through the whole decompiler: read the file, then
// decompile its module to source (written to the null device), as the
// game-file editor and DecompileTool do.

#include "ASTBuilder.h"
#include "PycBuffer.h"
#include "PycCodeFile.h"
#include "PycOutputFile.h"
#include "SourcePrinter.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::FILE* nullOutput()
{
    static std::FILE* out = [] {
        std::FILE* f = std::fopen("/dev/null", "w");
        if (!f) {
            std::perror("/dev/null");
            std::abort();
        }
        return f;
    }();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFF)
        return 0;
    PycOutputFile output(nullOutput());
    PycCodeFile file;
    PycBuffer source(data, int(size));
    file.readCompiledData(source);
    PycHandle<PycCode> code = file.rootCode().cast<PycCode>();
    if (file.majorVersion < 0 || file.minorVersion < 0 || !code)
        return 0;
    resetPrinterState();
    decompileCode(code, file);
    return 0;
}
