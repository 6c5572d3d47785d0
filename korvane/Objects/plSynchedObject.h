#ifndef KORVANE_PLSYNCHEDOBJECT_H
#define KORVANE_PLSYNCHEDOBJECT_H

#include "Objects/hsKeyedObject.h"

#include <vector>

/// A keyed object whose state the engine synchronises over the network: a
/// flags word and the names of state-description variables that are left
/// out of persistent state or kept volatile.
class plSynchedObject : public hsKeyedObject {
    KV_CREATABLE(plSynchedObject, 0x0028, hsKeyedObject)

public:
    enum Flags : uint32_t {
        kDontDirty = 0x01,
        kSendReliably = 0x02,
        kHasConstantNetGroup = 0x04,
        kDontSynchGameMessages = 0x08,
        kExcludePersistentState = 0x10,
        kExcludeAllPersistentState = 0x20,
        kHasVolatileState = 0x40,
        kAllStateVolatile = 0x80,
    };

    plSynchedObject() = default;
    plSynchedObject(plSynchedObject&&) = default;
    plSynchedObject& operator=(plSynchedObject&&) = default;

    void clearExcludes() { fExcludes.clear(); }
    void clearVolatiles() { fVolatiles.clear(); }
    /// Appends a name (the names keep their order).
    void setExclude(const plString& name) { fExcludes.push_back(name); }
    void setVolatile(const plString& name) { fVolatiles.push_back(name); }

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    uint32_t fFlags = 0;
    std::vector<plString> fExcludes;
    std::vector<plString> fVolatiles;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
};

#endif
