// Packages of every kind (Python, data, font), plain or encrypted, read as
// the game-file editor reads them, then written and read back: the kind and
// the entries must survive, and writing them twice must give the same bytes.

#include "RoundTrip.h"

#include "PackageData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteScratch("input.pak", data, size);
    PackageData package;
    try {
        plEncryptedStream S;
        if (!fuzz::OpenGameFile(S, path))
            return 0;
        package.read(&S);
    } catch (const hsException&) {
        return 0;
    }
    for (const PackageEntry& entry : package.entries)
        package.entryName(entry);
    fuzz::CheckRoundTrip("package", "a package", package, PlasmaVer::pvUnknown,
        [](const PackageData& a, const PackageData& b) {
            // An empty data package and an empty font package are the same
            // bytes.
            return (a.kind == b.kind || a.entries.empty()) && a.entries.size() == b.entries.size();
        });
    return 0;
}
