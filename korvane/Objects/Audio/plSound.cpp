/*
 * Stores a sound as the base object's part, then its own fields, then the EAX block. The stream
 * calls must keep this order in both read and write. In PRC text the last two parts are separate
 * elements, so parsing picks the target by tag name and leaves other tags to the base.
 */
#include "Objects/Audio/plSound.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plSound);

void plSound::read(hsStream* S, plResManager* mgr)
{
    plSynchedObject::read(S, mgr);
    plReadFields(S, mgr, *this);
    plReadFields(S, mgr, fEAXSettings);
}

void plSound::write(hsStream* S, plResManager* mgr) const
{
    plSynchedObject::write(S, mgr);
    plWriteFields(S, mgr, *this);
    plWriteFields(S, mgr, fEAXSettings);
}

void plSound::IPrcWrite(pfPrcHelper* prc) const
{
    plSynchedObject::IPrcWrite(prc);
    plPrcWriteFields(prc, "SoundParams", *this);
    plPrcWriteFields(prc, "EAXSettings", fEAXSettings);
}

void plSound::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() == "SoundParams")
        plPrcParseFields(tag, mgr, *this);
    else if (tag->getName() == "EAXSettings")
        plPrcParseFields(tag, mgr, fEAXSettings);
    else
        plSynchedObject::IPrcParse(tag, mgr);
}
