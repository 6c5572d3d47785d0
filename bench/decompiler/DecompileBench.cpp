// decompile-bench: decompiles every compiled file named on the command line
// (or listed, one per line, in a file given with @list) into /dev/null and
// prints the seconds that took, and how many files had a known version.

#include "ASTBuilder.h"
#include "PycCodeFile.h"
#include "PycOutputFile.h"
#include "SourcePrinter.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (!argument.empty() && argument[0] == '@') {
            std::ifstream list(argument.substr(1));
            std::string line;
            while (std::getline(list, line))
                if (!line.empty())
                    paths.push_back(line);
        } else {
            paths.push_back(argument);
        }
    }
    if (paths.empty()) {
        std::fprintf(stderr, "Usage: %s file.pyc... | @list\n", argv[0]);
        return 2;
    }
    // Diagnostics of the decompiler are not part of what is timed.
    std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
    (void)quiet;

    int loaded = 0;
    auto start = std::chrono::steady_clock::now();
    {
        PycOutputFile output(std::string("/dev/null"));
        for (const std::string& path : paths) {
            PycCodeFile file;
            file.readCompiledFile(path.c_str());
            auto code = file.rootCode().cast<PycCode>();
            if (file.majorVersion < 0 || !code)
                continue;
            ++loaded;
            resetPrinterState();
            decompileCode(code, file);
        }
    }
    double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f %d %d\n", seconds, loaded, int(paths.size()));
    return 0;
}
