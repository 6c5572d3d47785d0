/*
 * Carries the body of an unkeyed object as uninterpreted bytes from read to write or PRC, with the
 * class index kept beside them.
 */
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
    fBody.read(S);
}

void plRawCreatable::write(hsStream* S, plResManager*) const
{
    fBody.write(S);
}

void plRawCreatable::IPrcWrite(pfPrcHelper* prc) const
{
    prc->startTag("RawData");
    prc->writeParam("Size", (unsigned long)fBody.size());
    // An empty body ends as a short element, so there is no closeTag to match.
    if (fBody.empty()) {
        prc->endTag(true);
        return;
    }
    prc->endTag();
    prc->writeHexStream(fBody.size(), fBody.data());
    prc->closeTag();
}

void plRawCreatable::IMoveContents(plCreatable& from)
{
    plRawCreatable& other = plCreatableCast<plRawCreatable>(from);
    // One C++ type stands for many classes, so the cast alone cannot keep bytes from landing under
    // another class's index.
    if (other.fClass != fClass)
        throw hsBadParamException(__FILE__, __LINE__, "Raw objects of different classes");
    fBody = std::move(other.fBody);
}
