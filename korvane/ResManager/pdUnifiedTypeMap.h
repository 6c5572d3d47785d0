#ifndef KORVANE_PDUNIFIEDTYPEMAP_H
#define KORVANE_PDUNIFIEDTYPEMAP_H

#include "Util/PlasmaVer.h"

/// Maps between the library's unified class indices (0x000-0x4FF, one
/// numbering for every version) and the class numbers stored on disk, which
/// depend on the engine version.
///
/// Every named class exists in every version; each family numbers them with
/// its own base: version 0, Universal, Prime and PotS (and any version below
/// 0x20040000) store the unified index itself; MOUL and the other versions
/// from 0x20040000 below 0x21000000 add 0x0600; EoA and the versions from
/// 0x21000000 below 0x30000000 add 0x0C00; Hex Isle and the versions above
/// add 0x1200. The null-object marker 0x8000 is the same everywhere.
class pdUnifiedTypeMap {
public:
    /// The stored number of a unified index in a version; -1 when the index
    /// names no class.
    static short MappedToPlasma(short classIdx, PlasmaVer ver);
    /// The unified index of a stored number in a version; -1 when it names
    /// no class.
    static short PlasmaToMapped(short classIdx, PlasmaVer ver);
    /// The library's name of a unified index ("plSceneObject"); null when
    /// the index names no class.
    static const char* ClassName(short classIdx);
    /// The name of a stored class number of a version; null when unknown.
    static const char* ClassName(short classIdx, PlasmaVer ver);
    /// The base that a version family adds to the unified index.
    static int FamilyBase(PlasmaVer ver);
};

#endif
