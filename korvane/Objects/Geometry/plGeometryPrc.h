#ifndef KORVANE_PLGEOMETRYPRC_H
#define KORVANE_PLGEOMETRYPRC_H

#include "Math/hsMatrix44.h"

#include <cstddef>

class pfPrcHelper;
class pfPrcTag;

/// PRC helpers of the geometry classes: float lists as space-separated
/// numbers that read back exactly.
namespace plGeometryPrc {

/// <name Values="16 floats"/>.
void writeMatrix(pfPrcHelper* prc, const char* name, const hsMatrix44& m);
hsMatrix44 parseMatrix(const pfPrcTag* tag);

/// "a b c ..." of `count` floats.
void writeFloats(pfPrcHelper* prc, const char* param, const float* values, size_t count);
/// Reads exactly `count` floats from the attribute `param` of `tag`.
void parseFloats(const pfPrcTag* tag, const char* param, float* values, size_t count);

} // namespace plGeometryPrc

#endif
