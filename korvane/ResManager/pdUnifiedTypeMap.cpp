/*
 * Converts class numbers between the unified index and the number stored for a version by adding
 * or subtracting the version's family base, with plFactory deciding which indices name a class. A
 * name lookup for a stored number converts it first.
 */
#include "ResManager/pdUnifiedTypeMap.h"

#include "ResManager/plClassNames.h"
#include "ResManager/plFactory.h"

int pdUnifiedTypeMap::FamilyBase(PlasmaVer ver)
{
    uint32_t v = ver;
    if (v == PlasmaVer::pvUnknown || v == PlasmaVer::Universal || v < 0x20040000u)
        return 0;
    if (v < 0x21000000u)
        return 0x0600;
    if (v < 0x30000000u)
        return 0x0C00;
    return 0x1200;
}

short pdUnifiedTypeMap::MappedToPlasma(short classIdx, PlasmaVer ver)
{
    if (classIdx == kNullClassIndex)
        return kNullClassIndex;
    if (!plFactory::IsValidClass(classIdx))
        return -1;
    return short(classIdx + FamilyBase(ver));
}

short pdUnifiedTypeMap::PlasmaToMapped(short classIdx, PlasmaVer ver)
{
    if (classIdx == kNullClassIndex)
        return kNullClassIndex;
    // Read as unsigned, so a negative short becomes a large number and fails the range check.
    // Stored 0x0C05 with base 0x0600 gives 0x0605, past the 0x500 slots, hence -1.
    int unified = int(uint16_t(classIdx)) - FamilyBase(ver);
    if (unified < 0 || unified >= kClassSlots || !plFactory::IsValidClass(short(unified)))
        return -1;
    return short(unified);
}

const char* pdUnifiedTypeMap::ClassName(short classIdx)
{
    if (!plFactory::IsValidClass(classIdx))
        return nullptr;
    return plFactory::ClassName(classIdx);
}

const char* pdUnifiedTypeMap::ClassName(short classIdx, PlasmaVer ver)
{
    short unified = PlasmaToMapped(classIdx, ver);
    // The null marker ends here too: 0x8000 is negative as a short.
    if (unified < 0)
        return nullptr;
    return ClassName(unified);
}
