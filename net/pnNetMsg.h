#ifndef KORVANENET_PNNETMSG_H
#define KORVANENET_PNNETMSG_H

#include "Util/plString.h"
#include "Util/plUuid.h"
#include "pnExport.h"

#include <cstdint>

/// Field kinds of a message descriptor. Kinds 0 and 1 are integers, 3, 4,
/// 6 and 7 fixed data, 5 and 8 variable data (sized by the element count
/// before them); kinds from 10 up are skipped.
enum pnNetFieldType : uint32_t {
    kFieldInteger = 0,
    kFieldInteger2 = 1,
    kFieldString = 2,
    kFieldData = 3,
    kFieldData2 = 4,
    kFieldVarData = 5,
    kFieldRawData = 6,
    kFieldRawData2 = 7,
    kFieldVarData2 = 8,
    kFieldVarCount = 9,
    kFieldIgnored = 10,
};

/// One field of a message descriptor.
///
/// count: integers 0 (a scalar) or the number of array elements; strings the
/// largest length the peer accepts (not enforced here); fixed data the
/// number of elements; 0 for counts and variable data.
/// size: the element size in bytes (integers 1, 2 or 4, strings 2, fixed
/// data 1; for an element count the size of one element of the variable data
/// that follows; 0 for variable data).
struct PN_EXPORT pnNetMsgField {
    uint32_t fType;
    uint32_t fCount;
    uint32_t fSize;
};

/// A message descriptor: the id (its low 16 bits go on the wire), the name
/// ("Cli2Auth_PingRequest"), and the fields in wire order.
struct PN_EXPORT pnNetMsg {
    uint32_t fMsgId;
    const char* fMsgName;
    uint32_t fFieldCount;
    const pnNetMsgField* fFields;
};

/// One slot of a message in memory: an integer value or a pointer to the
/// field's buffer (a zero-terminated UTF-16 string for string fields).
union PN_EXPORT msgparm_t {
    uint32_t fUint;
    void* fData;
    pl_wchar_t* fString;
};

/// Largest variable-data field accepted from a peer, in bytes. No message of
/// the protocols comes near it; a larger count is hostile or corrupt.
const uint32_t kNetMaxVarDataSize = 16u * 1024 * 1024;

/// A new slot array for the descriptor, with a zero-filled buffer for every
/// integer array and fixed-data field and 0 in every other slot; null for a
/// null descriptor. An integer field whose size is not 1, 2 or 4 throws
/// hsBadParamException "Bad variable size".
///
/// Buffers the caller puts into slots are released by NCFreeMessage: strings
/// must come from plwcsdup (or new pl_wchar_t[]), variable data from
/// new unsigned char[].
PN_EXPORT msgparm_t* NCAllocMessage(const pnNetMsg* msg);

/// Frees the buffers of the array, string, fixed and variable-data slots,
/// then the array; a null array is ignored.
PN_EXPORT void NCFreeMessage(msgparm_t* fields, const pnNetMsg* msg);

/// Encoded size in bytes of the fields (without the 2-byte id).
PN_EXPORT unsigned NCMessageSize(const msgparm_t* fields, const pnNetMsg* msg);

/// The UUID in the 16 bytes the slot points to (the null UUID for no buffer).
PN_EXPORT plUuid NCGetUuid(const msgparm_t& field);

#endif
