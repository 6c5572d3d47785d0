// Saved game-server states (.sav): read the file on a Path of the Shell
// stream as the vault editor does, then write it and read it back; writing
// it twice must give the same bytes.

#include "RoundTrip.h"

#include "SDL/plNetGameServerState.h"
#include "Stream/hsViewStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plNetGameServerState state;
    try {
        hsViewStream S(data, size, PlasmaVer::PotS);
        state.read(&S);
    } catch (const hsException&) {
        return 0;
    }
    fuzz::CheckRoundTrip("sav", "a saved state", state, PlasmaVer::PotS,
        [](const plNetGameServerState& a, const plNetGameServerState& b) {
            return a.numRecords() == b.numRecords();
        });
    return 0;
}
