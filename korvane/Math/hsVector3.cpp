/*
 * Streams a vector as three floats; read and write must keep the same order.
 */
#include "Math/hsVector3.h"

#include "Stream/hsStream.h"

void hsVector3::read(hsStream* stream)
{
    x = stream->readFloat();
    y = stream->readFloat();
    z = stream->readFloat();
}

void hsVector3::write(hsStream* stream) const
{
    stream->writeFloat(x);
    stream->writeFloat(y);
    stream->writeFloat(z);
}
