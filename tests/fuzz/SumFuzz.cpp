// Sum files, plain or encrypted, read as the game-file editor and SumTool
// read them, then written and read back: the entries must survive, and
// writing them twice must give the same bytes.

#include "RoundTrip.h"

#include "SumFileData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteScratch("input.sum", data, size);
    SumFileData sums;
    try {
        plEncryptedStream S;
        if (!fuzz::OpenGameFile(S, path))
            return 0;
        sums.read(&S);
    } catch (const hsException&) {
        return 0;
    }
    fuzz::CheckRoundTrip("sum", "a sum file", sums, PlasmaVer::pvUnknown,
        [](const SumFileData& a, const SumFileData& b) {
            return a.header == b.header && a.entries.size() == b.entries.size();
        });
    return 0;
}
