#ifndef KORVANE_PLKEYDATA_H
#define KORVANE_PLKEYDATA_H

#include "ResManager/plUoid.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

class hsKeyedObject;
class plKeyCollector;
class hsStream;

/// The data behind a key: the object's identity, where its record lies in
/// its page file, and the object itself while it is loaded.
///
/// Key data is reference-counted by the plKey handles that point to it and
/// freed with the last one; it never refers back to the resource manager,
/// so a handle stays safe after its object is deleted, its page unloaded or
/// the manager destroyed (the object is then null).
class plKeyData {
public:
    plKeyData() = default;
    explicit plKeyData(const plUoid& uoid)
        : fUoid(uoid)
    {
    }
    explicit plKeyData(plUoid&& uoid)
        : fUoid(std::move(uoid))
    {
    }
    plKeyData(const plKeyData&) = delete;
    plKeyData& operator=(const plKeyData&) = delete;

    /// Key data comes from a pool of its own: pages make and free keys by
    /// the hundred thousand.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

    plUoid& getUoid() { return fUoid; }
    const plUoid& getUoid() const { return fUoid; }
    void setUoid(const plUoid& uoid) { fUoid = uoid; }

    const plString& getName() const { return fUoid.getName(); }
    void setName(const plString& name) { fUoid.setName(name); }
    short getType() const { return fUoid.getType(); }
    const plLocation& getLocation() const { return fUoid.getLocation(); }
    const plLoadMask& getLoadMask() const { return fUoid.getLoadMask(); }
    void setLoadMask(const plLoadMask& mask) { fUoid.setLoadMask(mask); }
    uint32_t getID() const { return fUoid.getID(); }
    void setID(uint32_t id) { fUoid.setID(id); }
    uint32_t getCloneID() const { return fUoid.getCloneID(); }
    void setCloneID(uint32_t id) { fUoid.setCloneID(id); }
    uint32_t getClonePlayerID() const { return fUoid.getClonePlayerID(); }
    void setClonePlayerID(uint32_t id) { fUoid.setClonePlayerID(id); }

    /// Offset of the object's record in its page file, and its size.
    uint32_t getStartPos() const { return fStartPos; }
    void setStartPos(uint32_t pos) { fStartPos = pos; }
    uint32_t getDataLen() const { return fDataLen; }
    void setDataLen(uint32_t len) { fDataLen = len; }

    /// The object, or null while it is not loaded.
    hsKeyedObject* getObj() const { return fObj; }
    void setObj(hsKeyedObject* obj) { fObj = obj; }

    /// The keyed-index record: the uoid, then start offset and length (u32).
    void read(hsStream* S);
    void write(hsStream* S) const;

    /// "[0001]Name (100;0)", with " (not loaded)" when there is no object.
    plString toString() const;

    void addRef() { fRefs.fetch_add(1, std::memory_order_relaxed); }
    /// Frees the data when the last reference goes.
    void release()
    {
        if (fRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    unsigned refCount() const { return fRefs.load(std::memory_order_relaxed); }

    /// True while a key collector files the key.
    bool isFiled() const { return fFiledIn != nullptr; }

private:
    friend class plKeyCollector;
    ~plKeyData() = default;

    plUoid fUoid;
    // Where a collector filed the key (kept here so filing needs no lookup
    // table of its own).
    plLocation fFiledAt;
    const plKeyCollector* fFiledIn = nullptr;
    uint32_t fStartPos = 0;
    uint32_t fDataLen = 0;
    hsKeyedObject* fObj = nullptr;
    std::atomic<unsigned> fRefs { 0 };
};

#endif
