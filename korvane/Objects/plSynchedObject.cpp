/*
 * Stores a flags word and two ordered lists of state names after the keyed-object part, in binary
 * and in PRC. Binary reading and writing go through a pair of name-list helpers and must keep the
 * same order: base, flags, excludes, volatiles. PRC puts all three in one SynchParams element and
 * passes other elements to the base.
 */
#include "Objects/plSynchedObject.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "Stream/hsStream.h"

KV_REGISTER_CREATABLE(plSynchedObject);

namespace {

void readNames(hsStream* S, std::vector<plString>& names, const char* what)
{
    const uint16_t count = S->readShort();
    // Each name takes at least its two-byte length.
    S->checkCount(count, 2, what);
    names.clear();
    names.reserve(count);
    for (uint16_t i = 0; i < count; ++i)
        names.push_back(S->readSafeStr());
}

void writeNames(hsStream* S, const std::vector<plString>& names, const char* what)
{
    // The count is stored in 16 bits, so 65536 names would be written as 0 and the names after it
    // misread.
    if (names.size() > 0xFFFF)
        throw hsBadParamException(__FILE__, __LINE__, plString::Format("Too many %s", what).str());
    S->writeShort(static_cast<uint16_t>(names.size()));
    for (const plString& name : names)
        S->writeSafeStr(name);
}

} // namespace

void plSynchedObject::read(hsStream* S, plResManager* mgr)
{
    hsKeyedObject::read(S, mgr);
    fFlags = S->readInt();
    readNames(S, fExcludes, "excluded states");
    readNames(S, fVolatiles, "volatile states");
}

void plSynchedObject::write(hsStream* S, plResManager* mgr) const
{
    hsKeyedObject::write(S, mgr);
    S->writeInt(fFlags);
    writeNames(S, fExcludes, "excluded states");
    writeNames(S, fVolatiles, "volatile states");
}

void plSynchedObject::IPrcWrite(pfPrcHelper* prc) const
{
    hsKeyedObject::IPrcWrite(prc);
    prc->startTag("SynchParams");
    prc->writeParamHex("Flags", fFlags, 8);
    // With no names the element is short and already closed, so the closing call at the end must
    // be skipped.
    if (fExcludes.empty() && fVolatiles.empty()) {
        prc->endTag(true);
        return;
    }
    prc->endTag();
    for (const plString& name : fExcludes) {
        prc->startTag("ExcludeState");
        prc->writeParam("Name", name);
        prc->endTag(true);
    }
    for (const plString& name : fVolatiles) {
        prc->startTag("VolatileState");
        prc->writeParam("Name", name);
        prc->endTag(true);
    }
    prc->closeTag();
}

void plSynchedObject::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() != "SynchParams") {
        hsKeyedObject::IPrcParse(tag, mgr);
        return;
    }
    // The value is parsed wider than the field, so 0x100000000 fails here instead of being cut to
    // 0.
    const unsigned long long flags = tag->getParamUint("Flags");
    if (flags > 0xFFFFFFFFull)
        tag->fail("Flags do not fit in 32 bits");
    fFlags = static_cast<uint32_t>(flags);
    // Parsing replaces the lists, so names set earlier do not mix with those of the element.
    fExcludes.clear();
    fVolatiles.clear();
    for (const pfPrcTag* child = tag->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getName() == "ExcludeState")
            fExcludes.push_back(child->getParam("Name"));
        else if (child->getName() == "VolatileState")
            fVolatiles.push_back(child->getParam("Name"));
        else
            child->fail(plString::Format("<%s> is not part of <SynchParams>", child->getName().c_str()));
    }
}
