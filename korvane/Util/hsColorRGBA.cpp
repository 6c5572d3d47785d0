/*
 * Streams a colour as four floats in the order r, g, b, a, which read and write must share.
 */
#include "Util/hsColorRGBA.h"

#include "Stream/hsStream.h"

void hsColorRGBA::read(hsStream* stream)
{
    r = stream->readFloat();
    g = stream->readFloat();
    b = stream->readFloat();
    a = stream->readFloat();
}

void hsColorRGBA::write(hsStream* stream) const
{
    stream->writeFloat(r);
    stream->writeFloat(g);
    stream->writeFloat(b);
    stream->writeFloat(a);
}
