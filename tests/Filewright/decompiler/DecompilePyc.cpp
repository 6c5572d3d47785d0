// decompile-pyc: decompiles one compiled Python file to standard output.
// Messages go to standard error. Built with the tests, for tests and for
// measuring the decompiler on real files.

#include "ASTBuilder.h"
#include "PycCodeFile.h"
#include "PycOutputFile.h"
#include "SourcePrinter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s file.pyc\n", argv[0]);
        return 2;
    }
    PycCodeFile file;
    file.readCompiledFile(argv[1]);
    if (file.majorVersion < 0 || file.minorVersion < 0) {
        std::fprintf(stderr, "Could not load file %s\n", argv[1]);
        return 1;
    }
    auto code = file.rootCode().cast<PycCode>();
    if (!code) {
        std::fprintf(stderr, "%s holds no code object\n", argv[1]);
        return 1;
    }
    resetPrinterState();
    decompileCode(code, file);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
