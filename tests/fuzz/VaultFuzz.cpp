// Vault stores: import the vault file, walk its tree of nodes as the vault
// editor does, export it and import the export again; exporting twice must
// give the same bytes.

#include "FuzzSupport.h"

#include "Debug/hsExceptions.h"
#include "Vault/plVaultStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteScratch("vault.dat", data, size);
    plVaultStore vault;
    try {
        vault.ImportFile(path);
    } catch (const hsException&) {
        return 0;
    }
    for (uint32_t id : vault.getNodeIDs()) {
        vault.getNode(id);
        vault.getChildren(id);
        vault.getRefs(id);
    }

    const std::string first = fuzz::ScratchPath("first.dat");
    const std::string second = fuzz::ScratchPath("second.dat");
    try {
        vault.ExportFile(first, true);
        plVaultStore back;
        back.ImportFile(first);
        if (back.getNodeCount() != vault.getNodeCount()
            || back.getRootNodeID() != vault.getRootNodeID())
            fuzz::Fail("vault", "an exported vault imports with other nodes or another root");
        back.ExportFile(second, true);
    } catch (const hsException& e) {
        fuzz::Fail("vault", std::string("an exported vault does not import again: ") + e.what());
    }
    if (fuzz::ReadWhole(first) != fuzz::ReadWhole(second))
        fuzz::Fail("vault", "an exported vault exports to other bytes when imported again");
    return 0;
}
