#ifndef KORVANE_PLUOID_H
#define KORVANE_PLUOID_H

#include "ResManager/plLoadMask.h"
#include "ResManager/plLocation.h"
#include "Util/PlasmaVer.h"
#include "Util/plString.h"

#include <cstdint>

class hsStream;

/// An object's identity: its page, class (unified index), name, load mask,
/// clone IDs and its object ID, a number unique among the keys of its page.
///
/// On disk (the same layout at every version, only the class number is
/// per-version): location (6 bytes), class index (u16, mapped with
/// pdUnifiedTypeMap for the stream's version), object ID (u32), name (safe
/// string), load mask (2 bytes), clone ID (u32), clone player ID (u32).
class plUoid {
public:
    plUoid() = default;
    plUoid(const plLocation& location, short type, const plString& name);

    const plLocation& getLocation() const { return fLocation; }
    void setLocation(const plLocation& location) { fLocation = location; }
    short getType() const { return fType; }
    void setType(short type) { fType = type; }
    const plString& getName() const { return fName; }
    void setName(const plString& name) { fName = name; }
    const plLoadMask& getLoadMask() const { return fLoadMask; }
    void setLoadMask(const plLoadMask& mask) { fLoadMask = mask; }
    uint32_t getID() const { return fID; }
    void setID(uint32_t id) { fID = id; }
    uint32_t getCloneID() const { return fCloneID; }
    void setCloneID(uint32_t id) { fCloneID = id; }
    uint32_t getClonePlayerID() const { return fClonePlayerID; }
    void setClonePlayerID(uint32_t id) { fClonePlayerID = id; }

    /// Reads the disk form; a class index that names no class in the
    /// stream's version throws hsBadParamException.
    void read(hsStream* S);
    /// Reads the disk form straight from bytes in memory (the page index);
    /// returns the bytes used, or 0 when `size` bytes do not hold a whole
    /// uoid. A class that names no keyed class throws as `read` does.
    size_t parse(const uint8_t* data, size_t size, PlasmaVer ver);
    /// The size of the disk form.
    size_t diskSize() const { return 24 + fName.len(); }
    /// Writes the disk form; a class with no index in the stream's version
    /// throws hsBadParamException.
    void write(hsStream* S) const;
    /// The same for a key that may name no object, as state records hold
    /// them: the class kNoType is read and written as 0x8000, the rest of
    /// the form as for any key (a default uoid gives the empty key).
    void readMaybeEmpty(hsStream* S);
    void writeMaybeEmpty(hsStream* S) const;

    /// Same object: location, class, name and clone IDs agree (the object ID
    /// and load mask are not part of the identity).
    bool sameObject(const plUoid& other) const;
    /// Every field equal.
    bool operator==(const plUoid& other) const;
    bool operator!=(const plUoid& other) const { return !(*this == other); }
    /// Total order: location, class, name, clone IDs, then object ID.
    bool operator<(const plUoid& other) const;

    /// "[0001]Name (100;0)" with the class in hex; clone IDs follow when set.
    plString toString() const;

private:
    void readForm(hsStream* S, bool allowEmpty);
    void writeForm(hsStream* S, short stored) const;

    plLocation fLocation;
    short fType = kNoType;
    plString fName;
    plLoadMask fLoadMask;
    uint32_t fID = 0;
    uint32_t fCloneID = 0;
    uint32_t fClonePlayerID = 0;

public:
    static constexpr short kNoType = short(0x8000);
};

#endif
