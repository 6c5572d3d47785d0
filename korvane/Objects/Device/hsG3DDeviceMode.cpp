/*
 * Loads and stores a display mode as four integers and a bool; no field is labelled in the data,
 * so both methods must keep the same order.
 */
#include "hsG3DDeviceMode.h"

#include "Stream/hsStream.h"

void hsG3DDeviceMode::read(hsStream* stream)
{
    fFlags = stream->readInt();
    fWidth = stream->readInt();
    fHeight = stream->readInt();
    fDepth = stream->readInt();
    fCanRenderToCubics = stream->readBool();
}

void hsG3DDeviceMode::write(hsStream* stream) const
{
    stream->writeInt(fFlags);
    stream->writeInt(fWidth);
    stream->writeInt(fHeight);
    stream->writeInt(fDepth);
    stream->writeBool(fCanRenderToCubics);
}
