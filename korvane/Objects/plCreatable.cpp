/*
 * Gives engine objects their default binary and PRC behaviour. prcParse builds a fresh object,
 * fills it through prcParseChildren, which hands each child element to IPrcParse, and only then
 * moves the contents over. Derived classes pass elements they don't know down to the IPrcParse
 * here, which takes <RawData> or fails. The code relies on tag->fail throwing, as it goes on
 * without a return.
 */
#include "Objects/plCreatable.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/pdUnifiedTypeMap.h"
#include "ResManager/plFactory.h"
#include "Stream/hsViewStream.h"

#include <memory>

short plCreatable::ClassIndex(PlasmaVer ver) const
{
    return pdUnifiedTypeMap::MappedToPlasma(ClassIndex(), ver);
}

const char* plCreatable::ClassName() const
{
    return plFactory::ClassName(ClassIndex());
}

void plCreatable::read(hsStream*, plResManager*) { }

void plCreatable::write(hsStream*, plResManager*) const { }

void plCreatable::prcWrite(pfPrcHelper* prc) const
{
    prc->startTag(ClassName());
    prc->endTag();
    IPrcWrite(prc);
    prc->closeTag();
}

void plCreatable::IPrcWrite(pfPrcHelper*) const { }

plCreatable* plCreatable::IMakeEmpty() const
{
    return plFactory::Create(ClassIndex());
}

void plCreatable::prcParse(const pfPrcTag* tag, plResManager* mgr)
{
    // Without a tag there is nothing to call fail on, so this throws directly.
    if (!tag)
        throw hsBadParamException(__FILE__, __LINE__, "No PRC element to parse");
    if (tag->getName() != ClassName())
        tag->fail(
            plString::Format("expected <%s>, found <%s>", ClassName(), tag->getName().c_str()));
    std::unique_ptr<plCreatable> fresh(IMakeEmpty());
    if (!fresh)
        tag->fail(plString::Format("cannot create an object of class %s", ClassName()));
    fresh->prcParseChildren(tag, mgr);
    // Up to here this object is untouched. For keyed objects, hsKeyedObject's move assignment
    // leaves fKey out.
    IMoveContents(*fresh);
}

void plCreatable::prcParseChildren(const pfPrcTag* tag, plResManager* mgr)
{
    for (const auto& child : tag->getChildren())
        IPrcParse(child.get(), mgr);
    try {
        IPrcCheck(tag);
    } catch (const hsException& e) {
        tag->fail(e.what());
    }
}

void plCreatable::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() == "RawData") {
        std::vector<uint8_t> bytes = tag->getHexContents();
        // Size is optional; Size=12 over 10 bytes of hexadecimal fails here, before read sees any
        // data.
        if (tag->hasParam("Size") && tag->getParamUint("Size") != bytes.size())
            tag->fail(plString::Format("<RawData> holds %zu bytes, not the %llu its Size says",
                bytes.size(), tag->getParamUint("Size")));
        hsViewStream view(bytes.data(), bytes.size());
        try {
            read(&view, mgr);
        } catch (const hsException& e) {
            tag->fail(
                plString::Format("cannot read the raw data of %s: %s", ClassName(), e.what()));
        }
        // read may stop early without an error, so unread bytes are taken as a sign of a wrong
        // body.
        if (view.remaining())
            tag->fail(plString::Format(
                "%u bytes of raw data left over after reading %s", view.remaining(), ClassName()));
        return;
    }
    tag->fail(plString::Format("unexpected <%s> in %s", tag->getName().c_str(), ClassName()));
}
