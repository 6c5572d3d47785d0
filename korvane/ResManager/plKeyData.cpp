/*
 * Serializes a key as its identity, start offset and length, in that order both ways; the object
 * pointer is not stored, so read leaves it unchanged.
 */
#include "ResManager/plKeyData.h"

#include "Stream/hsStream.h"
#include "Util/hsSlabPool.h"

KV_SLAB_POOLED(plKeyData)

void plKeyData::read(hsStream* S)
{
    fUoid.read(S);
    fStartPos = S->readInt();
    fDataLen = S->readInt();
}

void plKeyData::write(hsStream* S) const
{
    fUoid.write(S);
    S->writeInt(fStartPos);
    S->writeInt(fDataLen);
}

plString plKeyData::toString() const
{
    plString text = fUoid.toString();
    if (!fObj)
        text += " (not loaded)";
    return text;
}
