/*
 * Converts float arrays to and from a single PRC attribute; the matrix functions are the 16-float
 * case under the name Values.
 */
#include "Objects/Geometry/plGeometryPrc.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace plGeometryPrc {

void writeFloats(pfPrcHelper* prc, const char* param, const float* values, size_t count)
{
    plString text;
    for (size_t i = 0; i < count; ++i) {
        if (i != 0)
            text += " ";
        text += pfPrcHelper::FormatFloat(values[i]);
    }
    prc->writeParam(param, text);
}

void parseFloats(const pfPrcTag* tag, const char* param, float* values, size_t count)
{
    const std::string text = tag->getParam(param).str();
    const char* at = text.c_str();
    for (size_t i = 0; i < count; ++i) {
        char* end = nullptr;
        const float value = std::strtof(at, &end);
        // Too few numbers end here: for "1 2" with a count of 3, the third call consumes nothing.
        // Values already parsed have been written to the caller's array.
        if (end == at)
            tag->fail(plString::Format("%s needs %zu numbers", param, count));
        values[i] = value;
        at = end;
    }
    // Trailing blanks are allowed, but a fourth number where three are wanted is left over and
    // fails.
    while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r')
        ++at;
    if (*at != '\0')
        tag->fail(plString::Format("%s needs %zu numbers", param, count));
}

void writeMatrix(pfPrcHelper* prc, const char* name, const hsMatrix44& m)
{
    prc->startTag(name);
    writeFloats(prc, "Values", m.data, 16);
    prc->endTag(true);
}

hsMatrix44 parseMatrix(const pfPrcTag* tag)
{
    hsMatrix44 m;
    parseFloats(tag, "Values", m.data, 16);
    return m;
}

} // namespace plGeometryPrc
