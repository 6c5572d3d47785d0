/*
 * Carries a keyed object's body as uninterpreted bytes, drawing on hsKeyedObject for part of the
 * class test and the leading part of the PRC output.
 */
#include "Objects/plRawKeyedObject.h"

#include "PRC/pfPrcHelper.h"
#include "ResManager/plFactory.h"
#include "Stream/hsStream.h"
#include "Util/hsSlabPool.h"

KV_SLAB_POOLED(plRawKeyedObject)

const char* plRawKeyedObject::ClassName() const
{
    return plFactory::ClassName(fClass);
}

bool plRawKeyedObject::ClassInstance(short classIdx) const
{
    return classIdx == fClass || hsKeyedObject::ClassInstance(classIdx);
}

void plRawKeyedObject::read(hsStream* S, plResManager*)
{
    // hsKeyedObject::read is not called: any bytes of the base stay in fBody, and write, which
    // skips the base too, puts them back once.
    fBody.read(S);
}

void plRawKeyedObject::write(hsStream* S, plResManager*) const
{
    fBody.write(S);
}

void plRawKeyedObject::IPrcWrite(pfPrcHelper* prc) const
{
    hsKeyedObject::IPrcWrite(prc);
    prc->startTag("RawData");
    prc->writeParam("Size", (unsigned long)fBody.size());
    if (fBody.empty()) {
        prc->endTag(true);
        return;
    }
    prc->endTag();
    prc->writeHexStream(fBody.size(), fBody.data());
    prc->closeTag();
}

void plRawKeyedObject::IMoveContents(plCreatable& from)
{
    plRawKeyedObject& other = plCreatableCast<plRawKeyedObject>(from);
    // fClass stays put during a move, so bytes from another class would be written under the wrong
    // index.
    if (other.fClass != fClass)
        throw hsBadParamException(__FILE__, __LINE__, "Raw objects of different classes");
    fBody = std::move(other.fBody);
}
