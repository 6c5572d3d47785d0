/*
 * Reads and writes a quaternion as four floats with w last; both methods must keep the same order.
 */
#include "Math/hsQuat.h"

#include "Stream/hsStream.h"

void hsQuat::read(hsStream* stream)
{
    x = stream->readFloat();
    y = stream->readFloat();
    z = stream->readFloat();
    w = stream->readFloat();
}

void hsQuat::write(hsStream* stream) const
{
    stream->writeFloat(x);
    stream->writeFloat(y);
    stream->writeFloat(z);
    stream->writeFloat(w);
}
