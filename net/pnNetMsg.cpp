/*
 * Allocates, frees and measures messages held as an array of slots, one for each descriptor field.
 * The descriptor alone tells whether a slot holds a number or owns a buffer, so a message must be
 * freed and measured with the descriptor it was allocated for. Allocation creates the buffers
 * whose size the descriptor fixes; strings and variable data are attached later and are released
 * here too.
 */
#include "pnNetMsg.h"

#include "Debug/hsExceptions.h"
#include "pnNetMsgCodec.h"

#include <cstring>

namespace {

bool isValidIntegerSize(uint32_t size)
{
    return size == 1 || size == 2 || size == 4;
}

} // namespace

msgparm_t* NCAllocMessage(const pnNetMsg* msg)
{
    if (!msg)
        return nullptr;
    // Check the whole descriptor before allocating anything.
    for (uint32_t i = 0; i < msg->fFieldCount; ++i) {
        const pnNetMsgField& field = msg->fFields[i];
        if (pnNetFieldKind(field.fType) == kKindInteger && !isValidIntegerSize(field.fSize))
            throw hsBadParamException(__FILE__, __LINE__, "Bad variable size");
    }

    // At least one slot, so a message without fields still gives a non-null array. The zeroed
    // slots let the cleanup below run on a half-built message, since deleting null does nothing.
    msgparm_t* fields = new msgparm_t[msg->fFieldCount > 0 ? msg->fFieldCount : 1]();
    try {
        for (uint32_t i = 0; i < msg->fFieldCount; ++i) {
            const pnNetMsgField& field = msg->fFields[i];
            switch (pnNetFieldKind(field.fType)) {
            case kKindInteger:
                // A count of 0 is a scalar kept in the slot itself; a count of 3 with size 2 gets
                // a 6-byte buffer.
                if (field.fCount != 0)
                    fields[i].fData = new unsigned char[size_t(field.fCount) * field.fSize]();
                break;
            case kKindFixed:
                fields[i].fData = new unsigned char[size_t(field.fCount) * field.fSize]();
                break;
            default:
                break;
            }
        }
    } catch (...) {
        NCFreeMessage(fields, msg);
        throw;
    }
    return fields;
}

void NCFreeMessage(msgparm_t* fields, const pnNetMsg* msg)
{
    if (!fields)
        return;
    if (msg) {
        for (uint32_t i = 0; i < msg->fFieldCount; ++i) {
            const pnNetMsgField& field = msg->fFields[i];
            switch (pnNetFieldKind(field.fType)) {
            case kKindInteger:
                // A scalar's slot holds a number, which must not be deleted as a pointer.
                if (field.fCount != 0)
                    delete[] static_cast<unsigned char*>(fields[i].fData);
                break;
            case kKindString:
                delete[] fields[i].fString;
                break;
            case kKindFixed:
            case kKindVarData:
                delete[] static_cast<unsigned char*>(fields[i].fData);
                break;
            default:
                break;
            }
        }
    }
    delete[] fields;
}

unsigned NCMessageSize(const msgparm_t* fields, const pnNetMsg* msg)
{
    pnNetMsgLayout layout;
    pnMeasureMessage(fields, msg, layout);
    return unsigned(layout.fSize);
}

plUuid NCGetUuid(const msgparm_t& field)
{
    plUuid uuid;
    if (field.fData)
        uuid.read(static_cast<const unsigned char*>(field.fData));
    return uuid;
}

// Adds up the encoded size and keeps the first problem found, carrying on to the end either way. A
// count field sets the element count and size that the next variable-data field uses. With a u32,
// a count of 100 one-byte elements and their data, the size is 4 + 4 + 100 = 108.
void pnMeasureMessage(const msgparm_t* fields, const pnNetMsg* msg, pnNetMsgLayout& layout)
{
    layout = pnNetMsgLayout();
    if (!msg || !fields)
        return;
    // 64-bit, so the product of two 32-bit numbers cannot wrap.
    uint64_t count = 0, elementSize = 0;
    for (uint32_t i = 0; i < msg->fFieldCount; ++i) {
        const pnNetMsgField& field = msg->fFields[i];
        switch (pnNetFieldKind(field.fType)) {
        case kKindInteger:
            layout.fSize
                += field.fCount == 0 ? uint64_t(field.fSize) : uint64_t(field.fSize) * field.fCount;
            break;
        case kKindString: {
            size_t units = plwcslen(fields[i].fString);
            if (units > kNetMaxStringUnits && !layout.fProblem)
                layout.fProblem = "a string longer than 65535 units";
            layout.fSize += 2 * uint64_t(units) + 2;
            break;
        }
        case kKindFixed:
            layout.fSize += uint64_t(field.fSize) * field.fCount;
            break;
        case kKindVarCount:
            count = fields[i].fUint;
            elementSize = field.fSize;
            layout.fSize += 4;
            break;
        case kKindVarData: {
            uint64_t bytes = count * elementSize;
            // A count of zero needs no buffer, so empty data may leave its slot null.
            if (bytes > 0 && !fields[i].fData && !layout.fProblem)
                layout.fProblem = "counted data without a buffer";
            layout.fSize += bytes;
            // Spent after one use, so variable data without its own count measures as 0 bytes.
            count = elementSize = 0;
            break;
        }
        default:
            break;
        }
    }
    if (layout.fSize > 0xFFFFFFFFull && !layout.fProblem)
        layout.fProblem = "a message larger than 4 GiB";
}
