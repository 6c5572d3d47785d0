#ifndef KORVANENET_PNNETGAMERANK_H
#define KORVANENET_PNNETGAMERANK_H

#include "Util/plString.h"
#include "pnExport.h"

#include <cstdint>

/// One rank of a score-ranks reply: two values and a text. In the reply:
/// u32, u32, u32 byte length L, then L bytes of UTF-16 text ending in a 0
/// unit.
class PN_EXPORT pnNetGameRank {
public:
    uint32_t fValue1 = 0;
    uint32_t fValue2 = 0;
    plString fText;
};

#endif
