#ifndef KORVANE_PLNETGAMESERVERSTATE_H
#define KORVANE_PLNETGAMESERVERSTATE_H

#include "ResManager/plUoid.h"
#include "SDL/plSDLMgr.h"
#include "SDL/plStateDataRecord.h"

#include <memory>
#include <vector>

class hsStream;

/// A saved game-server state (a `.sav` file): the state records of an age's
/// objects, each with the object it belongs to, and the descriptors those
/// records were written with, which the file carries itself
/// (docs/formats.md).
class plNetGameServerState {
public:
    plNetGameServerState();
    ~plNetGameServerState();
    plNetGameServerState(const plNetGameServerState&) = delete;
    plNetGameServerState& operator=(const plNetGameServerState&) = delete;

    /// Replaces the contents with the state on the stream; bad data throws
    /// hsException and leaves the state as it was.
    void read(hsStream* S);
    void write(hsStream* S) const;

    size_t numRecords() const { return fRecords.size(); }
    /// The object of record `i`; hsBadParamException past the end.
    const plUoid& getObject(size_t i) const;
    plStateDataRecord* getRecord(size_t i) const;
    /// Appends a record for an object, taking the record over. Its
    /// descriptor must be one of `getSDLMgr()`'s.
    void addRecord(const plUoid& object, plStateDataRecord* record);
    void clear();

    /// The descriptors the state's records use.
    plSDLMgr* getSDLMgr() { return fSDLMgr.get(); }
    const plSDLMgr* getSDLMgr() const { return fSDLMgr.get(); }

private:
    struct Entry {
        plUoid object;
        std::unique_ptr<plStateDataRecord> record;
    };

    // Records point into the descriptors: declared first, destroyed last.
    std::unique_ptr<plSDLMgr> fSDLMgr;
    std::vector<Entry> fRecords;
};

#endif
