/*
 * Keeps the typed fields of a vault node and converts them to and from a packed little-endian
 * blob. A field's bit number picks its kind, and through it the value array and the encoding.
 * Setters take the old size out of the running totals, store the value, then add the new size and
 * set the bit in both masks. Reading decodes into a temporary node and copies it over this one on
 * success. Writing emits the dirty fields and does not clear the dirty mask.
 */
#include "pnVaultNode.h"

#include "Debug/plDebug.h"

#include <cstring>
#include <ctime>
#include <string>

namespace {

enum FieldKind { kKindU32, kKindUuid, kKindString, kKindBlob };

// Bits 0 to 2 and 6 to 15 fall through to u32. Callers pass bits below 32, because everything from
// 30 up counts as a blob.
FieldKind kindOf(size_t bit)
{
    if (bit == pnVaultNode::kCreateAgeName || (bit >= 20 && bit <= 29))
        return kKindString;
    if (bit == pnVaultNode::kCreateAgeUuid || bit == pnVaultNode::kCreatorUuid
        || (bit >= 16 && bit <= 19))
        return kKindUuid;
    if (bit >= 30)
        return kKindBlob;
    return kKindU32;
}

uint32_t readLE32(const unsigned char* p)
{
    // Each byte is widened first, since shifting a promoted int left by 24 could reach its sign
    // bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void putU32(unsigned char* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(value >> (8 * i));
}

// The text "abc" takes 4 + 2 * (3 + 1) = 12 bytes; an empty string still takes 6, for its length
// and terminator.
uint32_t stringSize(const plString& text)
{
    return uint32_t(4 + 2 * (text.wstr().size() + 1));
}

} // namespace

pnVaultNode& pnVaultNode::operator=(const pnVaultNode& other)
{
    if (this != &other)
        copy(other);
    return *this;
}

void pnVaultNode::copy(const pnVaultNode& other)
{
    if (this == &other)
        return;
    fFieldMask = other.fFieldMask;
    fDirtyMask = other.fDirtyMask;
    fFieldsSize = other.fFieldsSize;
    fDirtySize = other.fDirtySize;
    for (size_t i = 0; i < kNumFields; ++i) {
        fInts[i] = other.fInts[i];
        fUuids[i] = other.fUuids[i];
        fStrings[i] = other.fStrings[i];
    }
    fBlobs[0] = other.fBlobs[0];
    fBlobs[1] = other.fBlobs[1];
}

plVaultBlob pnVaultNode::getBlob(size_t i) const
{
    if (i >= 2 || !hasField(kBlob_1 + i))
        return plVaultBlob();
    return fBlobs[i];
}

uint32_t pnVaultNode::fieldSize(size_t bit) const
{
    switch (kindOf(bit)) {
    case kKindU32:
        return 4;
    case kKindUuid:
        return 16;
    case kKindString:
        return stringSize(fStrings[bit]);
    case kKindBlob:
        return uint32_t(4 + fBlobs[bit - kBlob_1].getSize());
    }
    return 0;
}

// Must run before the value changes, because the old size is computed from the value still stored.
// Each total is reduced only if its own mask has the bit, so a present but clean field leaves the
// dirty total alone.
void pnVaultNode::IClearField(size_t bit)
{
    uint32_t old = fieldSize(bit);
    if (hasField(bit))
        fFieldsSize -= old;
    if (hasDirty(bit))
        fDirtySize -= old;
}

// Expects IClearField to have run first; otherwise a field that is already set would be counted
// twice. Replacing a dirty "abc" by "a" takes 12 off both totals and then adds 8.
void pnVaultNode::ISetField(size_t bit)
{
    uint32_t size = fieldSize(bit);
    fFieldsSize += size;
    fDirtySize += size;
    fFieldMask |= uint64_t(1) << bit;
    fDirtyMask |= uint64_t(1) << bit;
}

void pnVaultNode::setU32(size_t bit, uint32_t value)
{
    IClearField(bit);
    fInts[bit] = value;
    ISetField(bit);
}

void pnVaultNode::setUid(size_t bit, const plUuid& value)
{
    IClearField(bit);
    fUuids[bit] = value;
    ISetField(bit);
}

void pnVaultNode::setStr(size_t bit, const plString& value)
{
    IClearField(bit);
    fStrings[bit] = value;
    ISetField(bit);
}

void pnVaultNode::setInt32(size_t i, int32_t value)
{
    // The bit pattern is kept: -1 is stored as 0xFFFFFFFF, and getInt32 converts it back.
    if (i < 4)
        setU32(kInt32_1 + i, uint32_t(value));
}

void pnVaultNode::setUint32(size_t i, uint32_t value)
{
    if (i < 4)
        setU32(kUint32_1 + i, value);
}

void pnVaultNode::setUuid(size_t i, const plUuid& value)
{
    if (i < 4)
        setUid(kUuid_1 + i, value);
}

void pnVaultNode::setString64(size_t i, const plString& value)
{
    if (i < 6)
        setStr(kString64_1 + i, value);
}

void pnVaultNode::setIString64(size_t i, const plString& value)
{
    if (i < 2)
        setStr(kIString64_1 + i, value);
}

void pnVaultNode::setText(size_t i, const plString& value)
{
    if (i < 2)
        setStr(kText_1 + i, value);
}

void pnVaultNode::setBlob(size_t i, const plVaultBlob& value)
{
    if (i >= 2)
        return;
    IClearField(kBlob_1 + i);
    fBlobs[i] = value;
    ISetField(kBlob_1 + i);
}

void pnVaultNode::setTimeNow()
{
    // One clock reading serves both fields, so they come out equal.
    uint32_t now = uint32_t(uint64_t(time(nullptr)));
    setCreateTime(now);
    setModifyTime(now);
}

void pnVaultNode::setModifyNow()
{
    setModifyTime(uint32_t(uint64_t(time(nullptr))));
}

void pnVaultNode::allClean()
{
    fDirtyMask = 0;
    fDirtySize = 0;
}

void pnVaultNode::allDirty()
{
    fDirtyMask = fFieldMask;
    fDirtySize = fFieldsSize;
}

void pnVaultNode::clear()
{
    // The values left behind do not upset the totals: with their mask bits gone, a later setter
    // subtracts nothing for them.
    fFieldMask = 0;
    fDirtyMask = 0;
    fFieldsSize = 0;
    fDirtySize = 0;
}

void pnVaultNode::read(const unsigned char* data, unsigned size)
{
    if (size <= 7 || !data) {
        plDebug::Error("Invalid node data");
        return;
    }
    // Decode into a scratch node, so a refused blob leaves this one as it was.
    pnVaultNode node;
    node.fFieldMask = uint64_t(readLE32(data)) | (uint64_t(readLE32(data + 4)) << 32);
    size_t pos = 8;
    for (size_t bit = 0; bit < kNumFields; ++bit) {
        if (!node.hasField(bit))
            continue;
        // This cannot wrap, because every case checks what is left before it advances pos, which
        // therefore stays within size.
        size_t left = size - pos;
        const unsigned char* p = data + pos;
        switch (kindOf(bit)) {
        case kKindU32:
            if (left < 4)
                goto truncated;
            node.fInts[bit] = readLE32(p);
            pos += 4;
            break;
        case kKindUuid:
            if (left < 16)
                goto truncated;
            node.fUuids[bit].read(p);
            pos += 16;
            break;
        case kKindString: {
            if (left < 4)
                goto truncated;
            uint32_t length = readLE32(p);
            // Comparing with left - 4, instead of adding 4 to length, keeps a huge length from
            // wrapping around and passing. A string needs at least the 2 bytes of its terminator.
            if (length < 2 || length > left - 4) {
                plDebug::Error("Invalid node data: string field %u has a bad length (%u bytes)",
                    unsigned(bit), length);
                return;
            }
            // The last unit is taken as the terminator and not copied: length 8 gives 3 units, and
            // length 2 an empty string.
            size_t units = (length - 1) / 2;
            std::u16string text(units, u'\0');
            for (size_t i = 0; i < units; ++i)
                text[i] = char16_t(p[4 + 2 * i] | (p[5 + 2 * i] << 8));
            // The text ends at its terminator.
            node.fStrings[bit] = plString::FromUtf16(text.c_str());
            pos += 4 + length;
            break;
        }
        case kKindBlob: {
            if (left < 4)
                goto truncated;
            uint32_t length = readLE32(p);
            if (length > left - 4) {
                plDebug::Error("Invalid node data: blob field %u has a bad length (%u bytes)",
                    unsigned(bit), length);
                return;
            }
            node.fBlobs[bit - kBlob_1].setData(length, p + 4);
            pos += 4 + length;
            break;
        }
        }
        continue;
    truncated:
        plDebug::Error("Invalid node data: field %u runs past the end", unsigned(bit));
        return;
    }
    // The sizes are those of the fields actually decoded.
    node.fFieldsSize = uint32_t(pos - 8);
    node.fDirtyMask = 0;
    node.fDirtySize = 0;
    copy(node);
    if (pos < size)
        plDebug::Warning("Incomplete read of node %d", int(getNodeIdx()));
}

void pnVaultNode::write(unsigned char* buffer, unsigned size) const
{
    if (size <= 7 || !buffer) {
        plDebug::Error("Invalid node buffer");
        return;
    }
    putU32(buffer, uint32_t(fDirtyMask));
    putU32(buffer + 4, uint32_t(fDirtyMask >> 32));
    size_t pos = 8;
    bool truncated = false;
    for (size_t bit = 0; bit < kNumFields && !truncated; ++bit) {
        if (!hasDirty(bit))
            continue;
        size_t need = fieldSize(bit);
        // A field that does not fit is left out whole, together with those after it.
        if (need > size - pos) {
            truncated = true;
            break;
        }
        unsigned char* p = buffer + pos;
        switch (kindOf(bit)) {
        case kKindU32:
            putU32(p, fInts[bit]);
            break;
        case kKindUuid:
            fUuids[bit].write(p);
            break;
        case kKindString: {
            std::u16string units = fStrings[bit].wstr();
            putU32(p, uint32_t(need - 4));
            // The extra pass, with i equal to the unit count, writes the 0 terminator that need
            // already includes.
            for (size_t i = 0; i <= units.size(); ++i) {
                char16_t unit = i < units.size() ? units[i] : u'\0';
                p[4 + 2 * i] = uint8_t(unit);
                p[5 + 2 * i] = uint8_t(unit >> 8);
            }
            break;
        }
        case kKindBlob: {
            const plVaultBlob& blob = fBlobs[bit - kBlob_1];
            putU32(p, uint32_t(blob.getSize()));
            // Skipped for an empty blob, since memcpy requires valid pointers even when it copies
            // zero bytes.
            if (blob.getSize())
                memcpy(p + 4, blob.getData(), blob.getSize());
            break;
        }
        }
        pos += need;
    }
    // The warning also covers a buffer larger than the dirty fields need; its tail is left
    // unwritten.
    if (truncated || pos != size)
        plDebug::Warning("Node %d is truncated", int(getNodeIdx()));
}
