#include "Objects/plRawKeyedObject.h"

#include "PRC/pfPrcHelper.h"
#include "ResManager/plFactory.h"
#include "Stream/hsStream.h"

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
    fData.resize(S->remaining());
    if (!fData.empty())
        S->read(fData.size(), fData.data());
}

void plRawKeyedObject::write(hsStream* S, plResManager*) const
{
    if (!fData.empty())
        S->write(fData.size(), fData.data());
}

void plRawKeyedObject::IPrcWrite(pfPrcHelper* prc) const
{
    hsKeyedObject::IPrcWrite(prc);
    prc->startTag("RawData");
    prc->writeParam("Size", (unsigned long)fData.size());
    if (fData.empty()) {
        prc->endTag(true);
        return;
    }
    prc->endTag();
    prc->writeHexStream(fData.size(), fData.data());
    prc->closeTag();
}

void plRawKeyedObject::IMoveContents(plCreatable& from)
{
    plRawKeyedObject& other = plCreatableCast<plRawKeyedObject>(from);
    if (other.fClass != fClass)
        throw hsBadParamException(__FILE__, __LINE__, "Raw objects of different classes");
    fData = std::move(other.fData);
}
