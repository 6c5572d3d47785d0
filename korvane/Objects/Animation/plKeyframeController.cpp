/*
 * Carries keyframes between memory, streams and PRC text by way of visitFields. Both input paths
 * fill the fields first and check them with IBadKeys afterwards, so keys that fail the check are
 * already in the object. The output paths make no such check.
 */
#include "Objects/Animation/plKeyframeController.h"

#include "PRC/pfPrcTag.h"

std::string plKeyframeController::IBadKeys() const
{
    if (fFixedWidth ? fWidth != fFixedWidth : (fWidth < 1 || fWidth > 16))
        return plString::Format("%s keys cannot have %u components", ClassName(), fWidth).c_str();
    // Three keys of width 4 need 12 values; no keys need none.
    if (fValues.size() != fTimes.size() * fWidth)
        return plString::Format("%s has %zu key times but %zu values (%u per key)", ClassName(),
            fTimes.size(), fValues.size(), fWidth)
            .c_str();
    return std::string();
}

void plKeyframeController::read(hsStream* S, plResManager* mgr)
{
    plController::read(S, mgr);
    plReadFields(S, mgr, *this);
    std::string bad = IBadKeys();
    if (!bad.empty())
        throw hsBadParamException(__FILE__, __LINE__, bad);
}

void plKeyframeController::write(hsStream* S, plResManager* mgr) const
{
    plController::write(S, mgr);
    plWriteFields(S, mgr, *this);
}

void plKeyframeController::IPrcWrite(pfPrcHelper* prc) const
{
    plController::IPrcWrite(prc);
    plPrcWriteFields(prc, "Keys", *this);
}

void plKeyframeController::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    // Every tag but Keys belongs to the base class, sub-controller slots included.
    if (tag->getName() != "Keys") {
        plController::IPrcParse(tag, mgr);
        return;
    }
    plPrcParseFields(tag, mgr, *this);
    std::string bad = IBadKeys();
    if (!bad.empty())
        tag->fail(bad.c_str());
}
