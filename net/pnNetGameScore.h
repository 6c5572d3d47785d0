#ifndef KORVANENET_PNNETGAMESCORE_H
#define KORVANENET_PNNETGAMESCORE_H

#include "Util/plString.h"
#include "pnExport.h"

#include <cstdint>

/// One score of a get-scores reply: five values and a text. In the reply:
/// five u32, a u32 byte length L, then L bytes of UTF-16 text ending in a 0
/// unit.
class PN_EXPORT pnNetGameScore {
public:
    uint32_t fValue1 = 0;
    uint32_t fValue2 = 0;
    uint32_t fValue3 = 0;
    uint32_t fValue4 = 0;
    uint32_t fValue5 = 0;
    plString fText;
};

#endif
