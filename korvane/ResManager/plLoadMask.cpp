/*
 * Moves a load mask to and from a stream, byte 0 before byte 1.
 */
#include "ResManager/plLoadMask.h"

#include "Stream/hsStream.h"

void plLoadMask::read(hsStream* S)
{
    fQuality[0] = S->readByte();
    fQuality[1] = S->readByte();
}

void plLoadMask::write(hsStream* S) const
{
    S->writeByte(fQuality[0]);
    S->writeByte(fQuality[1]);
}
