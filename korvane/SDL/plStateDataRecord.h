#ifndef KORVANE_PLSTATEDATARECORD_H
#define KORVANE_PLSTATEDATARECORD_H

#include "SDL/plStateDescriptor.h"
#include "SDL/plStateVariable.h"
#include "Util/plString.h"

#include <memory>
#include <vector>

class hsStream;
class plResManager;
class plUoid;

/// The values of one state descriptor: one plStateVariable per variable
/// descriptor, in the descriptor's order. The descriptor belongs to its
/// plSDLMgr, which must outlive the record.
///
/// Nesting is limited: records nest at most kMaxDepth deep, and the
/// defaults of one record hold at most kMaxDefaultElements elements, so a
/// descriptor that nests itself through fixed counts fails cleanly.
class plStateDataRecord {
public:
    static const unsigned kMaxDepth = 32;
    static const size_t kMaxDefaultElements = 1u << 20;

    plStateDataRecord();
    ~plStateDataRecord();
    plStateDataRecord(const plStateDataRecord&) = delete;
    plStateDataRecord& operator=(const plStateDataRecord&) = delete;

    /// Uses the descriptor and gives every variable its default value; null
    /// empties the record.
    void setDescriptor(plStateDescriptor* desc);
    plStateDescriptor* getDescriptor() const { return fDesc; }

    size_t getNumVars() const { return fVars.size(); }
    /// The variable at `index`; hsBadParamException when there is none.
    plStateVariable* get(size_t index) const;
    /// The variable of that name, or null.
    plStateVariable* findVar(const plString& name) const;

    /// The record's body (docs/formats.md) for the descriptor already set;
    /// data that does not fit the descriptor throws hsBadParamException and
    /// leaves the record as it was. The resource manager may be null: keys
    /// are kept as object identities.
    void read(hsStream* S, plResManager* mgr);
    void write(hsStream* S, plResManager* mgr) const;

    /// The header in front of a record in blobs and saved states: the
    /// descriptor's name and version and, when present, the object the
    /// state belongs to. A header with an object read without `objId`
    /// skips the object.
    static void ReadStreamHeader(hsStream* S, plString& name, int& version, plUoid* objId);
    static void WriteStreamHeader(hsStream* S, const plString& name, int version, plUoid* objId);

private:
    friend class plSDStateVariable;
    void build(plStateDescriptor* desc, bool withDefaults, unsigned depth, size_t& budget);
    void readBody(hsStream* S, plResManager* mgr, unsigned depth);

    plStateDescriptor* fDesc = nullptr;
    std::vector<std::unique_ptr<plStateVariable>> fVars;
};

#endif
