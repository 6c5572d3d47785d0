#include "ResManager/plKeyData.h"

#include "Stream/hsStream.h"
#include "Util/hsSlabPool.h"

namespace {

// Never destroyed: keys may outlive every other static object.
hsSlabPool& keyPool()
{
    static hsSlabPool* pool = new hsSlabPool(sizeof(plKeyData));
    return *pool;
}

} // namespace

void* plKeyData::operator new(size_t size)
{
    return keyPool().allocate(size);
}

void plKeyData::operator delete(void* p, size_t size)
{
    keyPool().deallocate(p, size);
}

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
