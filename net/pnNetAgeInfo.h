#ifndef KORVANENET_PNNETAGEINFO_H
#define KORVANENET_PNNETAGEINFO_H

#include "Util/plString.h"
#include "Util/plUuid.h"
#include "pnExport.h"

#include <cstdint>

/// One age of the auth server's public age list: a UUID, four texts and four
/// values, whose roles the application gives.
///
/// Byte form, 2464 bytes: the UUID at 0; texts 1 to 3 at 16, 144 and 272 as
/// UTF-16 in fields of 64 units; text 4 at 400 in a field of 1024 units;
/// values 1 to 4 (u32) at 2448, 2452, 2456 and 2460.
class PN_EXPORT pnNetAgeInfo {
public:
    static const unsigned kWireSize = 2464;

    plUuid fUuid;
    plString fText1, fText2, fText3, fText4;
    uint32_t fValue1 = 0, fValue2 = 0, fValue3 = 0, fValue4 = 0;

    /// Reads 2464 bytes; each text ends at its first 0 unit or its field's end.
    void read(const unsigned char* data);
    /// Writes into a zero-filled 2464-byte buffer; each text is cut to its
    /// field less one unit, so it always ends with a 0 unit.
    void write(unsigned char* data) const;
};

#endif
