// Replays inputs through a fuzz target without libFuzzer: every file of the
// folders (and files) named on the command line, in sorted order, so that
// the sanitizer trees check each seed and each reproducer of a past fault.
// A folder that does not exist is skipped; no input at all is an error.
// An input that runs longer than a fuzz run's own time-out fails the replay
// with its name, as libFuzzer would report it.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

namespace {

// A minute, as in a fuzz run: far above what any input takes under the
// sanitizers, far below a hang.
constexpr unsigned inputSeconds = 60;

// The input that runs, for the time-out's message: set before each one.
char g_current[4096];

void timedOut(int)
{
    static const char head[] = "Replay time-out (a minute) on ";
    ssize_t ignored = write(2, head, sizeof head - 1);
    ignored = write(2, g_current, strlen(g_current));
    ignored = write(2, "\n", 1);
    (void)ignored;
    _exit(1);
}

}

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg(argv[i]);
        if (fs::is_directory(arg)) {
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(arg)) {
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
            }
        } else if (fs::is_regular_file(arg)) {
            inputs.push_back(arg);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "%s: no input in the folders given\n", argv[0]);
        return 1;
    }

    std::signal(SIGALRM, timedOut);
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], path.c_str());
            return 1;
        }
        // Named before it runs, so that a crash report says which input.
        std::fprintf(stderr, "%s\n", path.c_str());
        std::snprintf(g_current, sizeof g_current, "%s", path.c_str());
        alarm(inputSeconds);
        // A copy of exactly the input's size, so that reading past its end
        // is caught.
        std::vector<uint8_t> exact(bytes);
        LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
        alarm(0);
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
