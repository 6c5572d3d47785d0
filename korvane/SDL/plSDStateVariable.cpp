/*
 * Holds the records nested in one variable: a list of whole plStateDataRecord objects, all made
 * from the same nested descriptor. A record builds or reads its variables, and a variable of this
 * kind builds or reads records in turn, so the two classes recurse into each other. The depth
 * passed along bounds that recursion, and a budget bounds how many elements the defaults may
 * create. The inherited fCount is set to the list's size whenever a new list is swapped in.
 */
#include "SDL/plSDStateVariable.h"

#include "Debug/hsExceptions.h"
#include "SDL/plStateDataRecord.h"
#include "Stream/hsStream.h"

plSDStateVariable::plSDStateVariable(plVarDescriptor* desc)
    : plStateVariable(desc)
{
}

// Defined here because the header only forward-declares plStateDataRecord, and destroying the
// unique_ptrs needs the complete type.
plSDStateVariable::~plSDStateVariable() = default;

plStateDataRecord* plSDStateVariable::Record(size_t i) const
{
    if (i >= fRecords.size()) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Variable %s has no record %zu (count %zu)", fDesc->getName().c_str(),
                i, fRecords.size())
                .str());
    }
    return fRecords[i].get();
}

// Called only when a record has to be made, so a count of zero works while the nested descriptor
// is not loaded.
plStateDescriptor* plSDStateVariable::nestedDescriptor() const
{
    plStateDescriptor* nested = fDesc->getStateDesc();
    if (!nested) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Variable %s: the nested descriptor %s is not loaded",
                fDesc->getName().c_str(), fDesc->getStateDescType().c_str())
                .str());
    }
    return nested;
}

// Starts at depth 0 with a fresh budget; plStateDataRecord::build calls setCountLimited instead to
// pass on its own.
void plSDStateVariable::setCount(size_t count)
{
    size_t budget = plStateDataRecord::kMaxDefaultElements;
    setCountLimited(count, 0, budget);
}

void plSDStateVariable::setCountLimited(size_t count, unsigned depth, size_t& budget)
{
    if (!fDesc->isVariableLength() && count != fDesc->getCount()) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format(
                "Variable %s always holds %u records", fDesc->getName().c_str(), fDesc->getCount())
                .str());
    }
    if (count > plVarDescriptor::kMaxCount) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Variable %s cannot hold %zu records", fDesc->getName().c_str(), count)
                .str());
    }
    // Kept elements move over as they are: growing from 2 to 5 preserves records 0 and 1 and
    // builds three more at depth + 1. Pointers from Record to kept elements stay valid.
    std::vector<std::unique_ptr<plStateDataRecord>> records;
    for (size_t i = 0; i < count && i < fRecords.size(); ++i)
        records.push_back(std::move(fRecords[i]));
    if (count > records.size()) {
        plStateDescriptor* nested = nestedDescriptor();
        while (records.size() < count) {
            auto record = std::make_unique<plStateDataRecord>();
            record->build(nested, true, depth + 1, budget);
            records.push_back(std::move(record));
        }
    }
    fRecords.swap(records);
    fCount = count;
}

void plSDStateVariable::setDefault()
{
    // The count is saved before the list is emptied; with nothing to carry over, setCount builds
    // each record anew.
    size_t count = fCount;
    fRecords.clear();
    fCount = 0;
    setCount(count);
}

void plSDStateVariable::read(hsStream* S, plResManager* mgr, unsigned depth)
{
    unsigned type = S->readByte();
    if (type != plVarDescriptor::kStateDescriptor) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Variable %s is stored as type %u, its descriptor says nested records",
                fDesc->getName().c_str(), type)
                .str());
    }
    uint32_t count = S->readInt();
    if (count > plVarDescriptor::kMaxCount
        || (!fDesc->isVariableLength() && count != fDesc->getCount())) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Variable %s holds %u records, which its descriptor does not allow",
                fDesc->getName().c_str(), count)
                .str());
    }
    // Four bytes is the least a record takes: its variable count with no variables after it.
    S->checkCount(count, 4, "record");
    std::vector<std::unique_ptr<plStateDataRecord>> records;
    if (count)
        records.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<plStateDataRecord>();
        // Set directly and not through setDescriptor, whose defaults readBody would replace at
        // once.
        record->fDesc = nestedDescriptor();
        record->readBody(S, mgr, depth + 1);
        records.push_back(std::move(record));
    }
    fRecords.swap(records);
    fCount = count;
}

void plSDStateVariable::write(hsStream* S, plResManager* mgr) const
{
    S->writeByte(plVarDescriptor::kStateDescriptor);
    S->writeInt(uint32_t(fRecords.size()));
    for (const auto& record : fRecords)
        record->write(S, mgr);
}
