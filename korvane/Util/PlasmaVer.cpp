/*
 * Maps exact version numbers to fixed strings; pvUnknown and unlisted values both fall to the
 * default.
 */
#include "Util/PlasmaVer.h"

const char* PlasmaVer::GetName(uint32_t v)
{
    switch (v) {
    case Prime: return "Prime";
    case PotS: return "PotS";
    case MOUL: return "MOUL";
    case EoA: return "EoA";
    case HexIsle: return "HexIsle";
    case Universal: return "Universal";
    default: return "Unknown";
    }
}
