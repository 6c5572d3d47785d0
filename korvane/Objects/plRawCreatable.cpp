#include "Objects/plRawCreatable.h"

#include "PRC/pfPrcHelper.h"
#include "ResManager/plFactory.h"
#include "Stream/hsStream.h"

const char* plRawCreatable::ClassName() const
{
    return plFactory::ClassName(fClass);
}

bool plRawCreatable::ClassInstance(short classIdx) const
{
    return classIdx == fClass;
}

void plRawCreatable::read(hsStream* S, plResManager*)
{
    fData.resize(S->remaining());
    if (!fData.empty())
        S->read(fData.size(), fData.data());
}

void plRawCreatable::write(hsStream* S, plResManager*) const
{
    if (!fData.empty())
        S->write(fData.size(), fData.data());
}

void plRawCreatable::IPrcWrite(pfPrcHelper* prc) const
{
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

void plRawCreatable::IMoveContents(plCreatable& from)
{
    plRawCreatable& other = plCreatableCast<plRawCreatable>(from);
    if (other.fClass != fClass)
        throw hsBadParamException(__FILE__, __LINE__, "Raw objects of different classes");
    fData = std::move(other.fData);
}
