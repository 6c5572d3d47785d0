#ifndef KORVANE_HSKEYEDOBJECT_H
#define KORVANE_HSKEYEDOBJECT_H

#include "Objects/plCreatable.h"
#include "ResManager/plKey.h"

/// An engine object with a key, by which pages and other objects refer to
/// it. Pages hold only keyed objects; a keyed object's record carries its
/// own key before the body (see plResManager).
///
/// The object's key data points back at the object while it lives; the
/// destructor clears that pointer, so keys held elsewhere see the object
/// as not loaded. Assigning one keyed object to another moves or copies
/// the contents and keeps the target's own key.
class hsKeyedObject : public plCreatable {
    KV_CREATABLE(hsKeyedObject, 0x0002, plCreatable)

public:
    hsKeyedObject() = default;
    hsKeyedObject(const hsKeyedObject&) = delete;
    hsKeyedObject& operator=(const hsKeyedObject& other);
    hsKeyedObject& operator=(hsKeyedObject&& other);
    ~hsKeyedObject() override;

    bool isKeyed() const override { return true; }

    plKey getKey() const { return fKey; }
    /// Names a new object: gives it a new key of its class with that name
    /// and no page yet, or renames the key it has.
    void init(const plString& name);
    /// Makes `key` the object's own key (and the object the key's object).
    void setKey(const plKey& key);

protected:
    /// Writes <Self> with the object's own key.
    void IPrcWrite(pfPrcHelper* prc) const override;
    /// Accepts <Self> (the key is kept as it is) and what plCreatable takes.
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;

private:
    plKey fKey;
};

#endif
