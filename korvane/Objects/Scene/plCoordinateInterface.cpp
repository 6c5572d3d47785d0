/*
 * Carries an object's placement to and from the stream and PRC. The base part comes first, then
 * the four matrices, the parent and the children. All four matrices are stored as they stand: none
 * is worked out from another here, so whoever changes one must bring the others into line.
 */
#include "Objects/Scene/plCoordinateInterface.h"

#include "Objects/Geometry/plGeometryPrc.h"
#include "Objects/plKeyListIO.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/plResManager.h"
#include "Stream/hsStream.h"

KV_REGISTER_CREATABLE(plCoordinateInterface);

// Body: the interface body, the four matrices (local-to-parent,
// parent-to-local, local-to-world, world-to-local), the parent's key and
// the child keys.
void plCoordinateInterface::read(hsStream* S, plResManager* mgr)
{
    plObjInterface::read(S, mgr);
    fLocalToParent.read(S);
    fParentToLocal.read(S);
    fLocalToWorld.read(S);
    fWorldToLocal.read(S);
    // The stream has no names to tell the parts apart, so this order must match write exactly.
    fParent = mgr->readKey(S);
    plKeyListIO::readKeys(S, mgr, fChildren, "children");
}

void plCoordinateInterface::write(hsStream* S, plResManager* mgr) const
{
    plObjInterface::write(S, mgr);
    fLocalToParent.write(S);
    fParentToLocal.write(S);
    fLocalToWorld.write(S);
    fWorldToLocal.write(S);
    mgr->writeKey(S, fParent);
    plKeyListIO::writeKeys(S, mgr, fChildren);
}

// Unlike the stream form, each part gets its own named tag, which IPrcParse uses to find the
// field.
void plCoordinateInterface::IPrcWrite(pfPrcHelper* prc) const
{
    plObjInterface::IPrcWrite(prc);
    plGeometryPrc::writeMatrix(prc, "LocalToParent", fLocalToParent);
    plGeometryPrc::writeMatrix(prc, "ParentToLocal", fParentToLocal);
    plGeometryPrc::writeMatrix(prc, "LocalToWorld", fLocalToWorld);
    plGeometryPrc::writeMatrix(prc, "WorldToLocal", fWorldToLocal);
    plKeyListIO::prcWriteKey(prc, "Parent", fParent);
    plKeyListIO::prcWriteKeys(prc, "Children", fChildren);
}

// Handles one tag per call and sets only the field that tag names, so a part whose tag is absent
// keeps its earlier value. Names not known here go to the base class.
void plCoordinateInterface::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    const plString& name = tag->getName();
    if (name == "LocalToParent")
        fLocalToParent = plGeometryPrc::parseMatrix(tag);
    else if (name == "ParentToLocal")
        fParentToLocal = plGeometryPrc::parseMatrix(tag);
    else if (name == "LocalToWorld")
        fLocalToWorld = plGeometryPrc::parseMatrix(tag);
    else if (name == "WorldToLocal")
        fWorldToLocal = plGeometryPrc::parseMatrix(tag);
    else if (name == "Parent")
        fParent = plKeyListIO::prcParseKey(tag, mgr);
    else if (name == "Children")
        fChildren = plKeyListIO::prcParseKeys(tag, mgr);
    else
        plObjInterface::IPrcParse(tag, mgr);
}
