// Log files: open the log and read it line by line to its end, as the
// game-file editor shows it. Every line takes at least its two count bytes,
// so a log cannot give more lines than half its size.

#include "FuzzSupport.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsElfStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteScratch("input.elf", data, size);
    hsElfStream S;
    try {
        if (!S.open(path, fmRead))
            fuzz::Fail("elf", "a file that exists does not open");
        size_t lines = 0;
        while (!S.eof()) {
            S.readLine();
            if (++lines > size / 2 + 1)
                fuzz::Fail("elf", "more lines than the log can hold");
        }
    } catch (const hsException&) {
    }
    return 0;
}
