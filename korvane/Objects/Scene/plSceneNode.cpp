/*
 * Moves a scene node's two key lists between memory and the binary or text form, after the
 * hsKeyedObject part.
 */
#include "Objects/Scene/plSceneNode.h"

#include "Objects/plKeyListIO.h"
#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plSceneNode);

void plSceneNode::read(hsStream* S, plResManager* mgr)
{
    hsKeyedObject::read(S, mgr);
    // The binary lists are told apart by position alone, so this order must match write: swapped
    // calls would fill each list with the other's keys.
    plKeyListIO::readKeys(S, mgr, fSceneObjects, "scene objects");
    plKeyListIO::readKeys(S, mgr, fPoolObjects, "pool objects");
}

void plSceneNode::write(hsStream* S, plResManager* mgr) const
{
    hsKeyedObject::write(S, mgr);
    plKeyListIO::writeKeys(S, mgr, fSceneObjects);
    plKeyListIO::writeKeys(S, mgr, fPoolObjects);
}

void plSceneNode::IPrcWrite(pfPrcHelper* prc) const
{
    hsKeyedObject::IPrcWrite(prc);
    plKeyListIO::prcWriteKeys(prc, "SceneObjects", fSceneObjects);
    plKeyListIO::prcWriteKeys(prc, "PoolObjects", fPoolObjects);
}

void plSceneNode::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    // A matching element replaces the whole list; other names go to the base.
    if (tag->getName() == "SceneObjects")
        fSceneObjects = plKeyListIO::prcParseKeys(tag, mgr);
    else if (tag->getName() == "PoolObjects")
        fPoolObjects = plKeyListIO::prcParseKeys(tag, mgr);
    else
        hsKeyedObject::IPrcParse(tag, mgr);
}
