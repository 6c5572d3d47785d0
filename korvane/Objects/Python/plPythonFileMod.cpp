/*
 * Carries a script modifier to and from the stream and PRC. The file name and receivers go through
 * visitFields; the parameters follow as a counted list, and each one reads and writes itself.
 */
#include "Objects/Python/plPythonFileMod.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "Stream/hsStream.h"

KV_REGISTER_CREATABLE(plPythonFileMod);

void plPythonFileMod::read(hsStream* S, plResManager* mgr)
{
    plMultiModifier::read(S, mgr);
    plReadFields(S, mgr, *this);
    uint32_t count = S->readInt();
    // Each parameter takes at least its ID and type.
    S->checkCount(count, 8, "Python parameter");
    // Filled apart from fParameters, so a parameter that throws leaves the old list in place,
    // though the base and the plain fields have been replaced by then.
    std::vector<plPythonParameter> params(count);
    for (plPythonParameter& param : params)
        param.read(S, mgr);
    fParameters = std::move(params);
}

void plPythonFileMod::write(hsStream* S, plResManager* mgr) const
{
    plMultiModifier::write(S, mgr);
    plWriteFields(S, mgr, *this);
    S->writeInt(uint32_t(fParameters.size()));
    for (const plPythonParameter& param : fParameters)
        param.write(S, mgr);
}

void plPythonFileMod::IPrcWrite(pfPrcHelper* prc) const
{
    plMultiModifier::IPrcWrite(prc);
    plPrcWriteFields(prc, "PythonParams", *this);
    prc->writeSimpleTag("Parameters", fParameters.empty());
    // An empty list was written as a complete tag, so closeTag must not run for it.
    if (fParameters.empty())
        return;
    for (const plPythonParameter& param : fParameters)
        param.prcWrite(prc);
    prc->closeTag();
}

void plPythonFileMod::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() == "PythonParams") {
        plPrcParseFields(tag, mgr, *this);
    } else if (tag->getName() == "Parameters") {
        std::vector<plPythonParameter> params;
        for (const auto& child : tag->getChildren()) {
            params.emplace_back();
            params.back().prcParse(child.get(), mgr);
        }
        // Replaces the old list only once every child has been parsed.
        fParameters = std::move(params);
    } else {
        plMultiModifier::IPrcParse(tag, mgr);
    }
}
