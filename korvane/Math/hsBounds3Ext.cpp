/*
 * Streams a box as six floats, the minimum corner first.
 */
#include "Math/hsBounds3Ext.h"

void hsBounds3Ext::read(hsStream* stream)
{
    mins.read(stream);
    maxs.read(stream);
}

void hsBounds3Ext::write(hsStream* stream) const
{
    mins.write(stream);
    maxs.write(stream);
}
