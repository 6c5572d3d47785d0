#ifndef KORVANE_PLSDSTATEVARIABLE_H
#define KORVANE_PLSDSTATEVARIABLE_H

#include "SDL/plStateVariable.h"

#include <memory>
#include <vector>

class plStateDataRecord;

/// A variable of nested records: each element is a whole state record of
/// the nested descriptor (`plVarDescriptor::getStateDesc`).
class plSDStateVariable : public plStateVariable {
public:
    explicit plSDStateVariable(plVarDescriptor* desc);
    ~plSDStateVariable() override;

    /// The nested record of element `i`; hsBadParamException past the count.
    plStateDataRecord* Record(size_t i) const;

    /// New elements are records holding the nested descriptor's defaults; a
    /// nested descriptor that is not loaded throws hsBadParamException.
    void setCount(size_t count) override;
    void setDefault() override;

    void read(hsStream* S, plResManager* mgr, unsigned depth) override;
    void write(hsStream* S, plResManager* mgr) const override;

private:
    friend class plStateDataRecord;
    void setCountLimited(size_t count, unsigned depth, size_t& budget);
    plStateDescriptor* nestedDescriptor() const;

    std::vector<std::unique_ptr<plStateDataRecord>> fRecords;
};

#endif
