#ifndef KORVANENET_PNNETMSGTABLES_H
#define KORVANENET_PNNETMSGTABLES_H

// Shorthand for the descriptor tables (inside the library only).

#include "pnNetMsg.h"

#include <cstddef>

#define PN_U32                                                                                     \
    {                                                                                              \
        kFieldInteger, 0, 4                                                                        \
    }
#define PN_BYTE                                                                                    \
    {                                                                                              \
        kFieldInteger, 0, 1                                                                        \
    }
#define PN_U32_ARRAY(n)                                                                            \
    {                                                                                              \
        kFieldInteger, n, 4                                                                        \
    }
/// A UTF-16 string; `n` is the largest length the peer accepts.
#define PN_STRING(n)                                                                               \
    {                                                                                              \
        kFieldString, n, 2                                                                         \
    }
/// 16 bytes as plUuid::write lays them out.
#define PN_UUID                                                                                    \
    {                                                                                              \
        kFieldData, 16, 1                                                                          \
    }
/// A 20-byte digest.
#define PN_HASH                                                                                    \
    {                                                                                              \
        kFieldRawData, 20, 1                                                                       \
    }
/// An element count of elements of `size` bytes, then the elements.
#define PN_COUNT(size)                                                                             \
    {                                                                                              \
        kFieldVarCount, 0, size                                                                    \
    }
#define PN_VARDATA                                                                                 \
    {                                                                                              \
        kFieldVarData, 0, 0                                                                        \
    }

/// Defines the descriptor `name` (id k<name>, text "<name>") with its fields.
#define PN_NETMSG(name, ...)                                                                       \
    const pnNetMsgField name##_Fields[] = { __VA_ARGS__ };                                         \
    const pnNetMsg name = { k##name, #name,                                                        \
        uint32_t(sizeof(name##_Fields) / sizeof(pnNetMsgField)), name##_Fields }

/// Looks an id up in a table indexed by id; `extension` answers for 0x1000.
template <size_t N>
const pnNetMsg* pnLookupMsg(
    const pnNetMsg* const (&table)[N], unsigned id, const pnNetMsg* extension = nullptr)
{
    if (id < N)
        return table[id];
    if (id == 0x1000)
        return extension;
    return nullptr;
}

#endif
