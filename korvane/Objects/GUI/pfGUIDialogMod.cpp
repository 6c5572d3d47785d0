/*
 * Loads and saves a dialog in binary and PRC form. The name is handled by itself because it lives
 * in a fixed buffer: both loaders refuse one that does not fit, while setName cuts it. The
 * remaining members go through the Fields visitor, and the colour scheme follows as a field set of
 * its own.
 */
#include "Objects/GUI/pfGUIDialogMod.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "Stream/hsStream.h"

#include <algorithm>
#include <cstring>

KV_REGISTER_CREATABLE(pfGUIDialogMod);

// Gives the field helpers references to the dialog's members. One list serves reading and writing
// in both forms, so the two directions stay in step.
struct pfGUIDialogMod::Fields {
    pfGUIDialogMod& d;
    template <class V> void visitFields(V& v)
    {
        v("TagID", d.fTagID);
        v("Version", d.fVersion);
        v("Controls", d.fControls);
        v("RenderMod", d.fRenderMod);
        v("ProcReceiver", d.fProcReceiver);
        v("SceneNode", d.fSceneNode);
    }
};

plString pfGUIDialogMod::getName() const
{
    // fName is public and may have been filled without a terminator, so the search is bounded; a
    // full buffer yields its first 127 bytes.
    const void* end = std::memchr(fName, 0, kNameSize);
    size_t len = end ? size_t(static_cast<const char*>(end) - fName) : kNameSize - 1;
    return plString(std::string(fName, len).c_str());
}

void pfGUIDialogMod::setName(const plString& name)
{
    // One byte is kept for the terminator. If a two-byte character sits at indexes 126 and 127,
    // len starts at 127, finds a continuation byte there and drops to 126, leaving the character
    // out whole.
    size_t len = std::min(name.len(), kNameSize - 1);
    // Do not cut a UTF-8 sequence in two.
    while (len > 0 && len < name.len() && (uint8_t(name.c_str()[len]) & 0xC0) == 0x80)
        --len;
    // Clearing the whole field supplies the terminator and removes the tail of a longer old name.
    std::memset(fName, 0, kNameSize);
    std::memcpy(fName, name.c_str(), len);
}

void pfGUIDialogMod::read(hsStream* S, plResManager* mgr)
{
    plSingleModifier::read(S, mgr);
    plString name = S->readSafeStr();
    // Checked before setName, which would shorten the name silently.
    if (name.len() >= kNameSize)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("A dialog name of %zu bytes is longer than 127", name.len()).c_str());
    setName(name);
    Fields fields { *this };
    plReadFields(S, mgr, fields);
    plReadFields(S, mgr, fColorScheme);
}

void pfGUIDialogMod::write(hsStream* S, plResManager* mgr) const
{
    plSingleModifier::write(S, mgr);
    S->writeSafeStr(getName());
    // Fields holds a non-const reference, hence the cast in this const method.
    Fields fields { const_cast<pfGUIDialogMod&>(*this) };
    plWriteFields(S, mgr, fields);
    plWriteFields(S, mgr, fColorScheme);
}

void pfGUIDialogMod::IPrcWrite(pfPrcHelper* prc) const
{
    plSingleModifier::IPrcWrite(prc);
    prc->startTag("DialogName");
    prc->writeParam("Name", getName());
    prc->endTag(true);
    Fields fields { const_cast<pfGUIDialogMod&>(*this) };
    plPrcWriteFields(prc, "DialogParams", fields);
    plPrcWriteFields(prc, "ColorScheme", fColorScheme);
}

void pfGUIDialogMod::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() == "DialogName") {
        plString name = tag->getParam("Name");
        if (name.len() >= kNameSize)
            tag->fail("a dialog name holds at most 127 bytes");
        setName(name);
    } else if (tag->getName() == "DialogParams") {
        Fields fields { *this };
        plPrcParseFields(tag, mgr, fields);
    } else if (tag->getName() == "ColorScheme") {
        plPrcParseFields(tag, mgr, fColorScheme);
    } else {
        plSingleModifier::IPrcParse(tag, mgr);
    }
}
