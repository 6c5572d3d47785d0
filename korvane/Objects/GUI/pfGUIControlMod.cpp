/*
 * Loads, saves and moves the part that GUI controls share: the visited fields, then a handler,
 * then an optional colour scheme. The control owns the handler and the scheme as raw pointers, and
 * both setters free the old object before keeping the new one. The stream form depends on order
 * and a presence flag, while the PRC form goes by tag name.
 */
#include "Objects/GUI/pfGUIControlMod.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "Stream/hsStream.h"

#include <memory>
#include <utility>

KV_REGISTER_CREATABLE(pfGUIControlMod);

pfGUIControlMod::~pfGUIControlMod()
{
    delete fHandler;
    delete fColorScheme;
}

pfGUIControlMod& pfGUIControlMod::operator=(pfGUIControlMod&& other)
{
    if (this == &other)
        return *this;
    // The base takes only its own part of other, so the members read below are still intact after
    // this move.
    plSingleModifier::operator=(std::move(other));
    fTagID = other.fTagID;
    fVisible = other.fVisible;
    fSoundIndices = std::move(other.fSoundIndices);
    fDynTextMap = other.fDynTextMap;
    fDynTextLayer = other.fDynTextLayer;
    fProxy = other.fProxy;
    fSkin = other.fSkin;
    // The other control frees what this one held.
    std::swap(fHandler, other.fHandler);
    std::swap(fColorScheme, other.fColorScheme);
    return *this;
}

// Takes ownership, so the handler must come from new and must not be shared with another control.
void pfGUIControlMod::setHandler(pfGUICtrlProcWriteableObject* handler)
{
    // Without this test, passing the handler already held would delete it and then store the
    // dangling pointer.
    if (handler == fHandler)
        return;
    delete fHandler;
    fHandler = handler;
}

void pfGUIControlMod::setColorScheme(pfGUIColorScheme* scheme)
{
    if (scheme == fColorScheme)
        return;
    delete fColorScheme;
    fColorScheme = scheme;
}

void pfGUIControlMod::read(hsStream* S, plResManager* mgr)
{
    plSingleModifier::read(S, mgr);
    plReadFields(S, mgr, *this);
    setHandler(pfGUICtrlProcWriteableObject::Read(S));
    if (S->readBool()) {
        // The unique_ptr frees the half-read scheme if reading its fields throws; release hands it
        // over only once complete.
        auto scheme = std::make_unique<pfGUIColorScheme>();
        plReadFields(S, mgr, *scheme);
        setColorScheme(scheme.release());
    } else {
        // Drops a scheme left from before, so a control that is read again matches the stream.
        setColorScheme(nullptr);
    }
}

void pfGUIControlMod::write(hsStream* S, plResManager* mgr) const
{
    plSingleModifier::write(S, mgr);
    plWriteFields(S, mgr, *this);
    pfGUICtrlProcWriteableObject::Write(S, fHandler);
    // The flag tells read whether a scheme follows.
    S->writeBool(fColorScheme != nullptr);
    if (fColorScheme)
        plWriteFields(S, mgr, *fColorScheme);
}

void pfGUIControlMod::IPrcWrite(pfPrcHelper* prc) const
{
    plSingleModifier::IPrcWrite(prc);
    plPrcWriteFields(prc, "ControlParams", *this);
    pfGUICtrlProcWriteableObject::PrcWrite(prc, fHandler);
    if (fColorScheme)
        plPrcWriteFields(prc, "ColorScheme", *fColorScheme);
}

// Each tag replaces just its own part, so without a ColorScheme tag the current scheme stays.
// Names not known here go on to the base class.
void pfGUIControlMod::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() == "ControlParams") {
        plPrcParseFields(tag, mgr, *this);
    } else if (tag->getName() == "Handler") {
        setHandler(pfGUICtrlProcWriteableObject::PrcParse(tag));
    } else if (tag->getName() == "ColorScheme") {
        auto scheme = std::make_unique<pfGUIColorScheme>();
        plPrcParseFields(tag, mgr, *scheme);
        setColorScheme(scheme.release());
    } else {
        plSingleModifier::IPrcParse(tag, mgr);
    }
}
