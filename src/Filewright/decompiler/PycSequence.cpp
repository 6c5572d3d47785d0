/*
 * Reads a container's item count and refuses one larger than the bytes left, before any items are
 * allocated.
 */
#include "PycSequence.h"

#include "PycData.h"

#include <cstdio>

bool PycSequence::readCount(PycData& source, int32_t& count)
{
    count = source.readInt32();
    if (source.overrun())
        return false;
    if (count < 0 || count > source.remaining()) {
        std::fprintf(stderr, "readObject: item count %d does not fit the data left\n", count);
        return false;
    }
    return true;
}
