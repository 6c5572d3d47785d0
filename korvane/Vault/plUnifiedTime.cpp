/*
 * Stores a time as its seconds followed by its microseconds, unconverted either way.
 */
#include "Vault/plUnifiedTime.h"

#include "Stream/hsStream.h"

void plUnifiedTime::read(hsStream* S)
{
    fSecs = S->readLong();
    fMicros = S->readInt();
}

void plUnifiedTime::write(hsStream* S) const
{
    S->writeLong(fSecs);
    S->writeInt(fMicros);
}
