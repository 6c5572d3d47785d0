#ifndef KORVANENET_PNFILEMANIFEST_H
#define KORVANENET_PNFILEMANIFEST_H

#include "Util/plMD5Hash.h"
#include "Util/plString.h"
#include "pnExport.h"

#include <cstdint>

/// One entry of a file server's manifest: two texts, two MD5 digests and
/// three values, whose roles the server gives.
///
/// Byte form (UTF-16 units, little-endian): text 1 and a 0 unit, text 2 and a
/// 0 unit, each digest as 32 hexadecimal digits and a 0 unit, then each value
/// as two units (high 16 bits first) and a 0 unit: units(text 1) +
/// units(text 2) + 77 units.
class PN_EXPORT pnFileManifest {
public:
    plString fText1;
    plString fText2;
    plMD5Hash fHash1;
    plMD5Hash fHash2;
    uint32_t fValue1 = 0;
    uint32_t fValue2 = 0;
    uint32_t fValue3 = 0;

    /// Reads an entry from well-formed units and returns the unit after it.
    /// Received data goes through the bounded form.
    const unsigned short* read(const unsigned short* p);
    /// Reads an entry from the units before `end`; null (the entry
    /// unchanged) when it runs past `end` or a digest is not 32 hexadecimal
    /// digits.
    const unsigned short* read(const unsigned short* p, const unsigned short* end);
    /// Writes calcSize() units and returns the unit after them.
    unsigned short* write(unsigned short* p) const;
    /// The entry's length in units.
    unsigned calcSize() const;
};

#endif
