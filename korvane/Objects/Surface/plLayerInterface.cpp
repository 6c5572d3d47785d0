/*
 * Saves and loads a layer's surface data. Most members travel through visitFields and the generic
 * field helpers, while the two matrices follow separately, through their own read and write in
 * binary and as sixteen numbers each in text.
 */
#include "Objects/Surface/plLayerInterface.h"

#include "Objects/plFieldIO.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "Stream/hsStream.h"

#include <cstdlib>

KV_REGISTER_ABSTRACT(plLayerInterface);

namespace {

void prcWriteMatrix(pfPrcHelper* prc, const char* name, const hsMatrix44& m)
{
    plString values;
    // Nine significant digits bring a float back exactly: 0.1f is written as 0.100000001.
    for (int i = 0; i < 16; ++i)
        values += plString::Format(i == 0 ? "%.9g" : " %.9g", double(m.data[i]));
    prc->startTag(name);
    prc->writeParam("Values", values);
    prc->endTag(true);
}

hsMatrix44 prcParseMatrix(const pfPrcTag* tag)
{
    hsMatrix44 m;
    // This string must outlive the loop, as at and end point into it.
    const std::string text = tag->getParam("Values").str();
    const char* at = text.c_str();
    for (int i = 0; i < 16; ++i) {
        char* end = nullptr;
        // strtof skips leading spaces and leaves end at its start when it finds no number, so a
        // list of fifteen fails on the last pass.
        const float value = std::strtof(at, &end);
        if (end == at)
            tag->fail("Values needs sixteen numbers");
        m.data[i] = value;
        at = end;
    }
    // Trailing spaces are accepted, but a seventeenth number or other text fails.
    while (*at == ' ')
        ++at;
    if (*at != '\0')
        tag->fail("Values needs sixteen numbers");
    return m;
}

} // namespace

void plLayerInterface::read(hsStream* S, plResManager* mgr)
{
    plSynchedObject::read(S, mgr);
    plReadFields(S, mgr, *this);
    // The matrices are not in visitFields, so they are streamed here, in the same order as in
    // write.
    fTransform.read(S);
    fBumpEnvTransform.read(S);
}

void plLayerInterface::write(hsStream* S, plResManager* mgr) const
{
    plSynchedObject::write(S, mgr);
    plWriteFields(S, mgr, *this);
    fTransform.write(S);
    fBumpEnvTransform.write(S);
}

void plLayerInterface::IPrcWrite(pfPrcHelper* prc) const
{
    plSynchedObject::IPrcWrite(prc);
    plPrcWriteFields(prc, "LayerParams", *this);
    prcWriteMatrix(prc, "UVWTransform", fTransform);
    prcWriteMatrix(prc, "BumpEnvTransform", fBumpEnvTransform);
}

void plLayerInterface::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() == "LayerParams")
        plPrcParseFields(tag, mgr, *this);
    else if (tag->getName() == "UVWTransform")
        fTransform = prcParseMatrix(tag);
    else if (tag->getName() == "BumpEnvTransform")
        fBumpEnvTransform = prcParseMatrix(tag);
    else
        plSynchedObject::IPrcParse(tag, mgr);
}
