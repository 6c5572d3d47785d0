#ifndef KORVANE_PLSTATEDESCRIPTOR_H
#define KORVANE_PLSTATEDESCRIPTOR_H

#include "SDL/plVarDescriptor.h"
#include "Util/plString.h"

#include <memory>
#include <vector>

class hsStream;

/// One version of a state description: a named, versioned list of variable
/// descriptors. A state record holds one value for each variable, in this
/// order.
class plStateDescriptor {
public:
    plStateDescriptor() = default;
    plStateDescriptor(const plString& name, int version);

    const plString& getName() const { return fName; }
    void setName(const plString& name) { fName = name; }
    int getVersion() const { return fVersion; }
    void setVersion(int version) { fVersion = version; }

    size_t getNumVars() const { return fVars.size(); }
    /// The variable descriptor at `index`; hsBadParamException when there is none.
    plVarDescriptor* get(size_t index) const;
    /// The variable of that name (exact), or null.
    plVarDescriptor* findVar(const plString& name) const;
    /// Appends a variable; a second variable of the same name throws
    /// hsBadParamException.
    plVarDescriptor* addVariable(const plVarDescriptor& var);

    /// The binary form inside descriptor lists (docs/formats.md).
    void read(hsStream* S);
    void write(hsStream* S) const;

private:
    plString fName;
    int fVersion = 0;
    std::vector<std::unique_ptr<plVarDescriptor>> fVars;
};

#endif
