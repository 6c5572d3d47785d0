// The binary descriptor list that saved states carry: read it, write it
// and read it back, and make a record of every descriptor's defaults.

#include "SdlChecks.h"

#include "Stream/hsViewStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plSDLMgr mgr;
    try {
        hsViewStream S(data, size, PlasmaVer::PotS);
        mgr.read(&S);
    } catch (const hsException&) {
        return 0;
    }
    fuzz::CheckDescriptorList("descriptors", mgr);
    fuzz::CheckDefaultRecords("descriptors", mgr);
    return 0;
}
