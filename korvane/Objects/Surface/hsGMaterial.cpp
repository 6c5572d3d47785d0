/*
 * Streams a material by handing its visitFields list to the generic field helpers, after the
 * plSynchedObject part.
 */
#include "Objects/Surface/hsGMaterial.h"

#include "Objects/plFieldIO.h"
#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(hsGMaterial);

void hsGMaterial::read(hsStream* S, plResManager* mgr)
{
    plSynchedObject::read(S, mgr);
    plReadFields(S, mgr, *this);
}

void hsGMaterial::write(hsStream* S, plResManager* mgr) const
{
    plSynchedObject::write(S, mgr);
    plWriteFields(S, mgr, *this);
}

void hsGMaterial::IPrcWrite(pfPrcHelper* prc) const
{
    plSynchedObject::IPrcWrite(prc);
    plPrcWriteFields(prc, "MaterialParams", *this);
}

void hsGMaterial::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    // The material's own fields all sit in one element; other names belong to the base.
    if (tag->getName() == "MaterialParams")
        plPrcParseFields(tag, mgr, *this);
    else
        plSynchedObject::IPrcParse(tag, mgr);
}
