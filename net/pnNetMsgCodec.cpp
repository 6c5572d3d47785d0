// The byte encoding of descriptor messages: pnSocket::sendMsg and recvMsg.
//
// There is no message length on the wire: the descriptor alone says how many
// bytes follow the id, so every size that comes from the peer (string unit
// counts, element counts) is checked before anything is allocated for it.

#include "pnNetMsgCodec.h"
#include "Debug/plDebug.h"
#include "pnSocket.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <vector>

// Turns a slot array into one byte buffer and back, walking the descriptor's fields in order and
// switching on pnNetFieldKind both ways, so the two switches must change together. sendMsg
// measures, encodes, then hands everything to a single send call. recvMsg allocates the slots and
// readFields fills them through recvAll; a bad or cut-off message ends in a dropped connection,
// because the start of the next message can no longer be found. Counted data takes its size from
// the count field before it, carried between loop passes in count and elementSize.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
    "message buffers hold their arrays in wire (little-endian) order");

namespace {

// Lowest byte first: 0x1234 with size 2 appends 34 12. The size may be at most 4, as the shift
// must stay below 32 bits.
void putLE(std::vector<uint8_t>& out, uint32_t value, unsigned size)
{
    for (unsigned i = 0; i < size; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void putBytes(std::vector<uint8_t>& out, const void* data, size_t size)
{
    if (size == 0)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Reads grow their buffer with the bytes that actually arrive, so a peer that
// announces a large field but sends little costs little memory.
const size_t kReadChunk = 64 * 1024;

} // namespace

bool pnSocket::sendMsg(const msgparm_t* fields, const pnNetMsg* msg)
{
    if (!msg)
        return false;
    pnNetMsgLayout layout;
    pnMeasureMessage(fields, msg, layout);
    if (msg->fFieldCount > 0 && !fields)
        layout.fProblem = "no fields";
    if (layout.fProblem) {
        plDebug::Error("Cannot send %s: %s", msg->fMsgName, layout.fProblem);
        return false;
    }

    std::vector<uint8_t> buffer;
    // The room reserved here also keeps secrets in one place: if the vector had to grow, the old
    // block would be freed with message bytes in it, out of reach of the cleanse at the end.
    buffer.reserve(size_t(layout.fSize) + 2);
    putLE(buffer, msg->fMsgId, 2);
    uint64_t count = 0, elementSize = 0;
    for (uint32_t i = 0; i < msg->fFieldCount; ++i) {
        const pnNetMsgField& field = msg->fFields[i];
        const msgparm_t& slot = fields[i];
        switch (pnNetFieldKind(field.fType)) {
        case kKindInteger:
            // A zero fCount means that the slot holds the value itself; otherwise fData points to
            // an array, so four elements of 4 bytes append 16 bytes.
            if (field.fCount == 0)
                putLE(buffer, slot.fUint, field.fSize);
            else
                putBytes(buffer, slot.fData, size_t(field.fCount) * field.fSize);
            break;
        case kKindString: {
            size_t units = plwcslen(slot.fString);
            // The count is in 16-bit units without the terminator: "Hi" becomes 02 00 48 00 69 00.
            putLE(buffer, uint32_t(units), 2);
            for (size_t u = 0; u < units; ++u)
                putLE(buffer, slot.fString[u], 2);
            break;
        }
        case kKindFixed:
            putBytes(buffer, slot.fData, size_t(field.fCount) * field.fSize);
            break;
        case kKindVarCount:
            // The count is in elements: 3 elements of size 4 write 03 00 00 00 here, and the data
            // field that follows then writes 12 bytes.
            putLE(buffer, slot.fUint, 4);
            count = slot.fUint;
            elementSize = field.fSize;
            break;
        case kKindVarData:
            putBytes(buffer, slot.fData, size_t(count * elementSize));
            count = elementSize = 0;
            break;
        default:
            break;
        }
    }

    long sent = send(buffer.data(), unsigned(buffer.size()));
    // Messages carry password digests: leave no copy behind.
    OPENSSL_cleanse(buffer.data(), buffer.size());
    return sent > 0;
}

// The id must already have been read, since decoding starts at the first field. The caller owns
// the returned slots. Null comes back for a null descriptor, or after readFields has freed the
// slots and dropped the connection.
msgparm_t* pnSocket::recvMsg(const pnNetMsg* msg)
{
    if (!msg)
        return nullptr;
    msgparm_t* fields = NCAllocMessage(msg);
    // readFields frees the slots itself when it returns null, so the handler covers only
    // exceptions, such as a failed allocation, and nothing is freed twice.
    try {
        return readFields(fields, msg);
    } catch (...) {
        NCFreeMessage(fields, msg);
        throw;
    }
}

msgparm_t* pnSocket::readFields(msgparm_t* fields, const pnNetMsg* msg)
{

    const char* problem = nullptr;
    ENetError reason = kNetErrDisconnected;
    uint64_t count = 0, elementSize = 0;
    for (uint32_t i = 0; i < msg->fFieldCount && !problem; ++i) {
        const pnNetMsgField& field = msg->fFields[i];
        msgparm_t& slot = fields[i];
        switch (pnNetFieldKind(field.fType)) {
        case kKindInteger:
            if (field.fCount == 0) {
                // Zeroed because a field may be shorter than 4 bytes: a one-byte 2A then gives
                // 0x0000002A.
                uint8_t bytes[4] = {};
                if (!recvAll(bytes, field.fSize)) {
                    problem = "the connection ended inside the message";
                    break;
                }
                slot.fUint = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8)
                    | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
            } else if (!recvAll(slot.fData, size_t(field.fCount) * field.fSize)) {
                problem = "the connection ended inside the message";
            }
            break;
        case kKindString: {
            uint8_t countBytes[2];
            if (!recvAll(countBytes, 2)) {
                problem = "the connection ended inside the message";
                break;
            }
            size_t units = size_t(countBytes[0] | (countBytes[1] << 8));
            std::vector<uint8_t> bytes(2 * units);
            if (!recvAll(bytes.data(), bytes.size())) {
                problem = "the connection ended inside the message";
                break;
            }
            slot.fString = new pl_wchar_t[units + 1];
            for (size_t u = 0; u < units; ++u)
                slot.fString[u] = pl_wchar_t(bytes[2 * u] | (bytes[2 * u + 1] << 8));
            slot.fString[units] = 0;
            break;
        }
        case kKindFixed:
            if (!recvAll(slot.fData, size_t(field.fCount) * field.fSize))
                problem = "the connection ended inside the message";
            break;
        case kKindVarCount: {
            uint8_t bytes[4];
            if (!recvAll(bytes, 4)) {
                problem = "the connection ended inside the message";
                break;
            }
            slot.fUint = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16)
                | (uint32_t(bytes[3]) << 24);
            count = slot.fUint;
            elementSize = field.fSize;
            break;
        }
        case kKindVarData: {
            uint64_t total = count * elementSize; // both at most 32 bits: no overflow
            count = elementSize = 0;
            // Nulled at once, so an early exit cannot leave NCFreeMessage a pointer that is
            // already freed.
            delete[] static_cast<unsigned char*>(slot.fData);
            slot.fData = nullptr;
            // For example, 0xFFFFFFFF elements of 4 bytes give 17179869180, which the 64-bit total
            // holds and this test refuses before any buffer exists.
            if (total > kNetMaxVarDataSize) {
                problem = "its counted data is larger than the 16 MiB limit";
                reason = kNetErrBadServerData;
                break;
            }
            if (total == 0)
                break;
            std::vector<uint8_t> bytes;
            size_t have = 0;
            // A total of 150000 arrives as 65536, 65536 and 18928 bytes; a failed read leaves have
            // short of total.
            while (have < total) {
                size_t chunk = std::min<size_t>(kReadChunk, size_t(total) - have);
                bytes.resize(have + chunk);
                if (!recvAll(bytes.data() + have, chunk))
                    break;
                have += chunk;
            }
            if (have < total) {
                problem = "the connection ended inside the message";
                break;
            }
            unsigned char* data = new unsigned char[size_t(total)];
            memcpy(data, bytes.data(), size_t(total));
            slot.fData = data;
            break;
        }
        default:
            break;
        }
    }

    if (problem) {
        // After the owner's hang-up the read was cut short on purpose.
        if (!hungUp()) {
            if (reason != kNetErrDisconnected || isConnected())
                plDebug::Error("Dropping the connection: %s from the server is bad: %s",
                    msg->fMsgName, problem);
            else
                plDebug::Error("Connection lost while reading %s", msg->fMsgName);
        }
        // drop keeps the first reason recorded, so a timeout noted during the read is not
        // overwritten by kNetErrDisconnected.
        drop(reason);
        NCFreeMessage(fields, msg);
        return nullptr;
    }
    return fields;
}
