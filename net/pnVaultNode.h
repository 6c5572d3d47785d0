#ifndef KORVANENET_PNVAULTNODE_H
#define KORVANENET_PNVAULTNODE_H

#include "Util/plString.h"
#include "Util/plUuid.h"
#include "Vault/plVaultBlob.h"
#include "pnExport.h"

#include <cstdint>

/// One vault node as the auth server sends and accepts it: up to 32 typed
/// fields, each present or absent, and a dirty mask that selects the fields
/// the next `write` sends.
///
/// Node blob (little-endian, packed): the 64-bit mask (low word first), then
/// each field whose bit is set, in bit order: u32 fields 4 bytes, UUIDs 16
/// bytes, strings a u32 byte length L = 2 x (units + 1) and the UTF-16 units
/// with a 0 unit, blobs a u32 byte length and the bytes. Bits 32 to 63 carry
/// no field and are kept as they come.
///
/// The fields size and the dirty size are always the encoded sizes of the
/// present and of the dirty fields, so `bufferSize()` tells how large the
/// next `write` is without encoding.
class PN_EXPORT pnVaultNode {
public:
    /// Field bits.
    enum Field {
        kNodeIdx = 0,
        kCreateTime = 1,
        kModifyTime = 2,
        kCreateAgeName = 3,
        kCreateAgeUuid = 4,
        kCreatorUuid = 5,
        kCreatorIdx = 6,
        kNodeType = 7,
        kInt32_1 = 8,
        kUint32_1 = 12,
        kUuid_1 = 16,
        kString64_1 = 20,
        kIString64_1 = 26,
        kText_1 = 28,
        kBlob_1 = 30,
        kNumFields = 32,
    };

    pnVaultNode() = default;
    pnVaultNode(const pnVaultNode& other) { copy(other); }
    pnVaultNode& operator=(const pnVaultNode& other);
    ~pnVaultNode() = default;

    uint32_t getNodeIdx() const { return getU32(kNodeIdx); }
    uint32_t getCreateTime() const { return getU32(kCreateTime); }
    uint32_t getModifyTime() const { return getU32(kModifyTime); }
    plString getCreateAgeName() const { return getStr(kCreateAgeName); }
    plUuid getCreateAgeUuid() const { return getUid(kCreateAgeUuid); }
    plUuid getCreatorUuid() const { return getUid(kCreatorUuid); }
    uint32_t getCreatorIdx() const { return getU32(kCreatorIdx); }
    uint32_t getNodeType() const { return getU32(kNodeType); }
    /// `i` 0 to 3; 0 for an absent field or an index out of range.
    int32_t getInt32(size_t i) const { return i < 4 ? int32_t(getU32(kInt32_1 + i)) : 0; }
    uint32_t getUint32(size_t i) const { return i < 4 ? getU32(kUint32_1 + i) : 0; }
    plUuid getUuid(size_t i) const { return i < 4 ? getUid(kUuid_1 + i) : plUuid(); }
    /// `i` 0 to 5.
    plString getString64(size_t i) const { return i < 6 ? getStr(kString64_1 + i) : plString(); }
    /// `i` 0 or 1.
    plString getIString64(size_t i) const { return i < 2 ? getStr(kIString64_1 + i) : plString(); }
    plString getText(size_t i) const { return i < 2 ? getStr(kText_1 + i) : plString(); }
    plVaultBlob getBlob(size_t i) const;

    void setNodeIdx(uint32_t value) { setU32(kNodeIdx, value); }
    void setCreateTime(uint32_t value) { setU32(kCreateTime, value); }
    void setModifyTime(uint32_t value) { setU32(kModifyTime, value); }
    void setCreateAgeName(const plString& value) { setStr(kCreateAgeName, value); }
    void setCreateAgeUuid(const plUuid& value) { setUid(kCreateAgeUuid, value); }
    void setCreatorUuid(const plUuid& value) { setUid(kCreatorUuid, value); }
    void setCreatorIdx(uint32_t value) { setU32(kCreatorIdx, value); }
    void setNodeType(uint32_t value) { setU32(kNodeType, value); }
    /// Setters with an index out of range do nothing.
    void setInt32(size_t i, int32_t value);
    void setUint32(size_t i, uint32_t value);
    void setUuid(size_t i, const plUuid& value);
    void setString64(size_t i, const plString& value);
    void setIString64(size_t i, const plString& value);
    void setText(size_t i, const plString& value);
    void setBlob(size_t i, const plVaultBlob& value);

    /// CreateTime and ModifyTime := now (seconds since 1970, low 32 bits).
    void setTimeNow();
    /// ModifyTime := now.
    void setModifyNow();

    bool hasField(size_t bit) const { return bit < 64 && ((fFieldMask >> bit) & 1); }
    bool hasDirty(size_t bit) const { return bit < 64 && ((fDirtyMask >> bit) & 1); }
    bool isDirty() const { return fDirtyMask != 0; }
    /// NodeIdx present and not 0.
    bool isValid() const { return getNodeIdx() != 0; }

    void allClean();
    void allDirty();
    /// Every field absent (the values stay but count as absent).
    void clear();
    void copy(const pnVaultNode& other);

    uint64_t getFieldMask() const { return fFieldMask; }
    uint64_t getDirtyMask() const { return fDirtyMask; }
    uint32_t fieldsSize() const { return fFieldsSize; }
    uint32_t dirtySize() const { return fDirtySize; }
    /// The size of the next write: dirty size + 8.
    unsigned bufferSize() const { return fDirtySize + 8; }

    /// Reads a node blob of `size` bytes. A blob shorter than 8 bytes, or one
    /// whose fields run past `size`, is refused with an error in the debug
    /// log and leaves the node unchanged. Bytes left over are logged as a
    /// warning. Afterwards no field is dirty.
    void read(const unsigned char* data, unsigned size);
    /// Writes the dirty mask and the dirty fields; never past `size`.
    /// Callers pass bufferSize() bytes.
    void write(unsigned char* buffer, unsigned size) const;

private:
    uint32_t getU32(size_t bit) const { return hasField(bit) ? fInts[bit] : 0; }
    plString getStr(size_t bit) const { return hasField(bit) ? fStrings[bit] : plString(); }
    plUuid getUid(size_t bit) const { return hasField(bit) ? fUuids[bit] : plUuid(); }
    void setU32(size_t bit, uint32_t value);
    void setUid(size_t bit, const plUuid& value);
    void setStr(size_t bit, const plString& value);
    /// The encoded size of a field's current value.
    uint32_t fieldSize(size_t bit) const;
    /// Takes a field's old contribution out of the sizes.
    void IClearField(size_t bit);
    /// Adds the field's contribution and marks it present and dirty.
    void ISetField(size_t bit);

    uint64_t fFieldMask = 0;
    uint64_t fDirtyMask = 0;
    uint32_t fFieldsSize = 0;
    uint32_t fDirtySize = 0;
    uint32_t fInts[kNumFields] = {};
    plUuid fUuids[kNumFields];
    plString fStrings[kNumFields];
    plVaultBlob fBlobs[2];
};

#endif
