/*
 * Manages the callbacks and ease curves a time converter owns, and moves the whole converter to
 * and from streams and tag text. Plain fields go through the shared field helpers, while callbacks
 * and curves are handled one by one as sub-objects. Reading and parsing replace what the converter
 * held, and curves from either source pass through the setters, so the old ones are freed.
 */
#include "Objects/Animation/plAnimTimeConvert.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "Stream/hsStream.h"

#include <utility>

KV_REGISTER_CREATABLE(plAnimTimeConvert);

namespace {

// Setting the pointer the slot already holds must do nothing, or the slot would keep a freed
// curve. A null curve empties the slot.
void replaceCurve(plATCEaseCurve*& slot, plATCEaseCurve* curve)
{
    if (slot == curve)
        return;
    delete slot;
    slot = curve;
}

// The order must match the curves array in IPrcWrite and the index tests in IPrcParse.
const char* const kCurveNames[3] = { "EaseInCurve", "EaseOutCurve", "SpeedEaseCurve" };

} // namespace

plAnimTimeConvert::~plAnimTimeConvert()
{
    plDeleteAll(fCallbacks);
    delete fEaseInCurve;
    delete fEaseOutCurve;
    delete fSpeedEaseCurve;
}

plAnimTimeConvert& plAnimTimeConvert::operator=(plAnimTimeConvert&& other)
{
    // Without this check the stop points would be moved onto themselves, which may lose them.
    if (this == &other)
        return *this;
    fFlags = other.fFlags;
    fBegin = other.fBegin;
    fEnd = other.fEnd;
    fLoopBegin = other.fLoopBegin;
    fLoopEnd = other.fLoopEnd;
    fSpeed = other.fSpeed;
    fCurrentAnimTime = other.fCurrentAnimTime;
    fLastEvalWorldTime = other.fLastEvalWorldTime;
    fStopPoints = std::move(other.fStopPoints);
    // The other object frees what this one held.
    std::swap(fCallbacks, other.fCallbacks);
    std::swap(fEaseInCurve, other.fEaseInCurve);
    std::swap(fEaseOutCurve, other.fEaseOutCurve);
    std::swap(fSpeedEaseCurve, other.fSpeedEaseCurve);
    return *this;
}

void plAnimTimeConvert::addCallback(plEventCallbackMsg* callback)
{
    if (callback)
        fCallbacks.push_back(callback);
}

void plAnimTimeConvert::delCallback(unsigned int index)
{
    // With three callbacks, index 2 is the last one accepted and 3 throws. A negative argument
    // turns into a huge unsigned value and throws too.
    if (index >= fCallbacks.size())
        throw hsBadParamException(__FILE__, __LINE__, "Callback index out of range");
    delete fCallbacks[index];
    fCallbacks.erase(fCallbacks.begin() + index);
}

void plAnimTimeConvert::setEaseInCurve(plATCEaseCurve* curve)
{
    replaceCurve(fEaseInCurve, curve);
}
void plAnimTimeConvert::setEaseOutCurve(plATCEaseCurve* curve)
{
    replaceCurve(fEaseOutCurve, curve);
}
void plAnimTimeConvert::setSpeedEaseCurve(plATCEaseCurve* curve)
{
    replaceCurve(fSpeedEaseCurve, curve);
}

// Reads in the order write uses: fields, callback count, callbacks, then the ease-in, ease-out and
// speed curves. The stream holds the curves by position, so the two methods must change together.
void plAnimTimeConvert::read(hsStream* S, plResManager* mgr)
{
    plCreatable::read(S, mgr);
    plReadFields(S, mgr, *this);
    // The count is read before the old callbacks are freed, so a failure here leaves the list as
    // it was, although the fields have already been replaced.
    uint32_t count = plReadSubObjectCount(S, "callback");
    plDeleteAll(fCallbacks);
    for (uint32_t i = 0; i < count; ++i) {
        auto callback = plReadSubObjectAs<plEventCallbackMsg>(S, mgr, "Callback");
        // IPrcWrite calls through each callback without a null check, so an empty one is refused
        // here.
        if (!callback)
            throw hsBadParamException(__FILE__, __LINE__, "Empty callback in a time converter");
        fCallbacks.push_back(callback.release());
    }
    // A curve may be absent: release() then gives null and the setter clears the slot.
    setEaseInCurve(plReadSubObjectAs<plATCEaseCurve>(S, mgr, "Ease-in curve").release());
    setEaseOutCurve(plReadSubObjectAs<plATCEaseCurve>(S, mgr, "Ease-out curve").release());
    setSpeedEaseCurve(plReadSubObjectAs<plATCEaseCurve>(S, mgr, "Speed ease curve").release());
}

void plAnimTimeConvert::write(hsStream* S, plResManager* mgr) const
{
    plCreatable::write(S, mgr);
    plWriteFields(S, mgr, *this);
    S->writeInt(uint32_t(fCallbacks.size()));
    for (const plEventCallbackMsg* callback : fCallbacks)
        plWriteSubObject(S, mgr, callback);
    plWriteSubObject(S, mgr, fEaseInCurve);
    plWriteSubObject(S, mgr, fEaseOutCurve);
    plWriteSubObject(S, mgr, fSpeedEaseCurve);
}

void plAnimTimeConvert::IPrcWrite(pfPrcHelper* prc) const
{
    plCreatable::IPrcWrite(prc);
    plPrcWriteFields(prc, "TimeParams", *this);
    // An empty list passes true and skips closeTag, so the tag must be complete by itself in that
    // case.
    prc->writeSimpleTag("Callbacks", fCallbacks.empty());
    if (!fCallbacks.empty()) {
        for (const plEventCallbackMsg* callback : fCallbacks)
            callback->prcWrite(prc);
        prc->closeTag();
    }
    const plATCEaseCurve* curves[3] = { fEaseInCurve, fEaseOutCurve, fSpeedEaseCurve };
    // Each curve gets its tag even when it is null, because IPrcParse wants exactly one child
    // inside.
    for (int i = 0; i < 3; ++i) {
        prc->writeSimpleTag(kCurveNames[i]);
        plPrcWriteSubObject(prc, curves[i]);
        prc->closeTag();
    }
}

void plAnimTimeConvert::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    const plString& name = tag->getName();
    if (name == "TimeParams") {
        plPrcParseFields(tag, mgr, *this);
    } else if (name == "Callbacks") {
        // The tag replaces the whole list instead of adding to it.
        plDeleteAll(fCallbacks);
        for (const auto& child : tag->getChildren()) {
            auto callback = plPrcParseSubObjectAs<plEventCallbackMsg>(child.get(), mgr);
            if (!callback)
                child->fail("a callback cannot be <Null>");
            fCallbacks.push_back(callback.release());
        }
    } else if (name == kCurveNames[0] || name == kCurveNames[1] || name == kCurveNames[2]) {
        if (tag->countChildren() != 1)
            tag->fail(plString::Format("<%s> must hold one curve or <Null/>", name.c_str()));
        plATCEaseCurve* curve
            = plPrcParseSubObjectAs<plATCEaseCurve>(tag->getFirstChild(), mgr).release();
        if (name == kCurveNames[0])
            setEaseInCurve(curve);
        else if (name == kCurveNames[1])
            setEaseOutCurve(curve);
        else
            setSpeedEaseCurve(curve);
    } else {
        // Names not handled here go on to the base class.
        plCreatable::IPrcParse(tag, mgr);
    }
}
