#ifndef KORVANENET_PNNETMSGCODEC_H
#define KORVANENET_PNNETMSGCODEC_H

// Shared rules of the message codec (inside the library only).

#include "pnNetMsg.h"

#include <cstdint>

enum pnNetFieldKindValue {
    kKindInteger,
    kKindString,
    kKindFixed,
    kKindVarCount,
    kKindVarData,
    kKindSkipped,
};

/// The longest string the wire's u16 count can carry.
const size_t kNetMaxStringUnits = 0xFFFF;

inline pnNetFieldKindValue pnNetFieldKind(uint32_t type)
{
    switch (type) {
    case kFieldInteger:
    case kFieldInteger2:
        return kKindInteger;
    case kFieldString:
        return kKindString;
    case kFieldData:
    case kFieldData2:
    case kFieldRawData:
    case kFieldRawData2:
        return kKindFixed;
    case kFieldVarData:
    case kFieldVarData2:
        return kKindVarData;
    case kFieldVarCount:
        return kKindVarCount;
    default:
        return kKindSkipped;
    }
}

/// The encoded size of a message and, when it cannot be sent, why.
struct pnNetMsgLayout {
    uint64_t fSize = 0;
    const char* fProblem = nullptr;
};

void pnMeasureMessage(const msgparm_t* fields, const pnNetMsg* msg, pnNetMsgLayout& layout);

#endif
