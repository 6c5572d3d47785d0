/*
 * Reads and writes a scene object's links: four core interface keys, further interfaces, modifiers
 * and the scene node. The binary form identifies a key by its position alone, while the text form
 * identifies it by element name, so only the former depends on order. The plSynchedObject part
 * comes first in both outputs.
 */
#include "Objects/Scene/plSceneObject.h"

#include "Objects/plKeyListIO.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/plResManager.h"

KV_REGISTER_CREATABLE(plSceneObject);

void plSceneObject::read(hsStream* S, plResManager* mgr)
{
    plSynchedObject::read(S, mgr);
    // These four reads must keep the order of write: draw, simulation, coordinate, audio. A swap
    // would still read four keys but store them in the wrong slots.
    fDrawIntf = mgr->readKey(S);
    fSimIntf = mgr->readKey(S);
    fCoordIntf = mgr->readKey(S);
    fAudioIntf = mgr->readKey(S);
    plKeyListIO::readKeys(S, mgr, fInterfaces, "interfaces");
    plKeyListIO::readKeys(S, mgr, fModifiers, "modifiers");
    // The node key sits behind two lists of variable length, so it can be reached only after both
    // are read.
    fSceneNode = mgr->readKey(S);
}

void plSceneObject::write(hsStream* S, plResManager* mgr) const
{
    plSynchedObject::write(S, mgr);
    mgr->writeKey(S, fDrawIntf);
    mgr->writeKey(S, fSimIntf);
    mgr->writeKey(S, fCoordIntf);
    mgr->writeKey(S, fAudioIntf);
    plKeyListIO::writeKeys(S, mgr, fInterfaces);
    plKeyListIO::writeKeys(S, mgr, fModifiers);
    mgr->writeKey(S, fSceneNode);
}

void plSceneObject::IPrcWrite(pfPrcHelper* prc) const
{
    plSynchedObject::IPrcWrite(prc);
    plKeyListIO::prcWriteKey(prc, "DrawInterface", fDrawIntf);
    plKeyListIO::prcWriteKey(prc, "SimulationInterface", fSimIntf);
    plKeyListIO::prcWriteKey(prc, "CoordinateInterface", fCoordIntf);
    plKeyListIO::prcWriteKey(prc, "AudioInterface", fAudioIntf);
    plKeyListIO::prcWriteKeys(prc, "Interfaces", fInterfaces);
    plKeyListIO::prcWriteKeys(prc, "Modifiers", fModifiers);
    plKeyListIO::prcWriteKey(prc, "SceneNode", fSceneNode);
}

void plSceneObject::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    // One element sets one member, and a list element replaces the old list; members whose element
    // is absent keep their value.
    const plString& name = tag->getName();
    if (name == "DrawInterface")
        fDrawIntf = plKeyListIO::prcParseKey(tag, mgr);
    else if (name == "SimulationInterface")
        fSimIntf = plKeyListIO::prcParseKey(tag, mgr);
    else if (name == "CoordinateInterface")
        fCoordIntf = plKeyListIO::prcParseKey(tag, mgr);
    else if (name == "AudioInterface")
        fAudioIntf = plKeyListIO::prcParseKey(tag, mgr);
    else if (name == "Interfaces")
        fInterfaces = plKeyListIO::prcParseKeys(tag, mgr);
    else if (name == "Modifiers")
        fModifiers = plKeyListIO::prcParseKeys(tag, mgr);
    else if (name == "SceneNode")
        fSceneNode = plKeyListIO::prcParseKey(tag, mgr);
    else
        plSynchedObject::IPrcParse(tag, mgr);
}
