#ifndef KV_TESTS_FUZZSUPPORT_H
#define KV_TESTS_FUZZSUPPORT_H

// Helpers shared by the fuzz targets: a scratch folder for readers that take
// a path, and the way a target reports a broken promise of the code it
// drives (a finding, like a crash).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

// The sanitizer runtime's report (present in every tree the targets build in).
extern "C" __attribute__((weak)) void __sanitizer_report_error_summary(const char* summary);

namespace fuzz {

/// The key that encrypted seeds of the kinds taking a key are written with,
/// and that the targets set (as four words of the written form).
inline constexpr uint32_t kKey[4] = { 0x0123ABCD, 0x4567EF01, 0x89AB2345, 0xCDEF6789 };

/// This process's own scratch folder, made on first use under $TMPDIR (else
/// /tmp) and removed when the process ends normally. Not on a RAM disk: the
/// page writer claims tens of megabytes of room ahead of its writes, which a
/// RAM disk fills with zeros each time.
inline const std::string& ScratchDir()
{
    // Kept on the heap for the whole run: the exit handler that removes the
    // folder runs after function-local statics are gone.
    static const std::string* dir = [] {
        std::string base = "/tmp";
        if (const char* tmp = std::getenv("TMPDIR"))
            base = tmp;
        std::string pattern = base + "/kvfuzz-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchDir(), ignored);
        });
        return new std::string(name.data());
    }();
    return *dir;
}

/// The path of `name` in the scratch folder.
inline std::string ScratchPath(const std::string& name)
{
    return ScratchDir() + "/" + name;
}

/// Writes the bytes to `name` in the scratch folder and returns its path.
inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = ScratchPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

/// The whole content of a file (empty when it cannot be read).
inline std::vector<uint8_t> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

/// Reports a broken promise as a finding: the message, then abort, which
/// libFuzzer and the replay program both count as a failure. The message
/// goes through the sanitizers' report, which libFuzzer keeps even when it
/// silences the readers' own output.
[[noreturn]] inline void Fail(const char* target, const std::string& what)
{
    const std::string message = std::string(target) + ": " + what;
    if (__sanitizer_report_error_summary)
        __sanitizer_report_error_summary(message.c_str());
    else
        std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz

#endif
