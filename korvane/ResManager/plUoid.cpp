#include "ResManager/plUoid.h"

#include "Debug/hsExceptions.h"
#include "ResManager/pdUnifiedTypeMap.h"
#include "ResManager/plClassNames.h"
#include "Stream/hsStream.h"

#include <tuple>

plUoid::plUoid(const plLocation& location, short type, const plString& name)
    : fLocation(location)
    , fType(type)
    , fName(name)
{
}

void plUoid::read(hsStream* S)
{
    fLocation.read(S);
    short stored = short(S->readShort());
    short type = pdUnifiedTypeMap::PlasmaToMapped(stored, S->getVer());
    if (type < 0 || type >= kFirstKeylessClass)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Key of unknown or keyless class 0x%04X (%s)",
                unsigned(uint16_t(stored)), PlasmaVer::GetName(S->getVer()))
                .str());
    fType = type;
    fID = S->readInt();
    fName = S->readSafeStr();
    fLoadMask.read(S);
    fCloneID = S->readInt();
    fClonePlayerID = S->readInt();
}

void plUoid::write(hsStream* S) const
{
    fLocation.write(S);
    short stored = pdUnifiedTypeMap::MappedToPlasma(fType, S->getVer());
    if (stored < 0)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Key %s has no class index in version %s", toString().c_str(),
                PlasmaVer::GetName(S->getVer()))
                .str());
    S->writeShort(uint16_t(stored));
    S->writeInt(fID);
    S->writeSafeStr(fName);
    fLoadMask.write(S);
    S->writeInt(fCloneID);
    S->writeInt(fClonePlayerID);
}

bool plUoid::sameObject(const plUoid& other) const
{
    return fType == other.fType && fLocation == other.fLocation && fName == other.fName
        && fCloneID == other.fCloneID && fClonePlayerID == other.fClonePlayerID;
}

bool plUoid::operator==(const plUoid& other) const
{
    return sameObject(other) && fID == other.fID && fLoadMask == other.fLoadMask;
}

bool plUoid::operator<(const plUoid& other) const
{
    if (fLocation != other.fLocation)
        return fLocation < other.fLocation;
    return std::tie(fType, fName, fCloneID, fClonePlayerID, fID)
        < std::tie(other.fType, other.fName, other.fCloneID, other.fClonePlayerID, other.fID);
}

plString plUoid::toString() const
{
    plString text = plString::Format(
        "[%04X]%s (%s)", unsigned(uint16_t(fType)), fName.c_str(), fLocation.toString().c_str());
    if (fCloneID || fClonePlayerID)
        text += plString::Format(" clone %u:%u", fCloneID, fClonePlayerID);
    return text;
}
