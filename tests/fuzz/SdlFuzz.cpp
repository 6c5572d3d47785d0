// State-description text: load the file as the vault editor does, then
// write every descriptor into the binary descriptor list and a record of
// its defaults, and read both back.

#include "SdlChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteScratch("input.sdl", data, size);
    plSDLMgr mgr;
    try {
        mgr.ReadDescriptors(path);
    } catch (const hsException&) {
        return 0;
    }
    fuzz::CheckDescriptorList("sdl", mgr);
    fuzz::CheckDefaultRecords("sdl", mgr);
    return 0;
}
