#ifndef PYCCODE_H
#define PYCCODE_H

#include "PycObject.h"
#include "PycString.h"

#include <cstdint>
#include <vector>

// A code object ('c'): the bytecode of a module, class body, function or
// lambda with its tables. Fields a version does not store stay 0 or empty.
class PycCode : public PycObject {
public:
    // Flag bits of a code object.
    enum Flag {
        CO_OPTIMIZED = 0x1,
        CO_NEWLOCALS = 0x2,
        CO_VARARGS = 0x4,
        CO_VARKEYWORDS = 0x8,
        CO_NESTED = 0x10,
        CO_GENERATOR = 0x20,
        CO_NOFREE = 0x40,
    };

    PycCode()
        : PycObject('c')
    {
    }

    bool loadFrom(PycData& source, PycCodeFile& file) override;

    // The bytecode string, or an empty handle when the file holds no string.
    PycHandle<PycString> codeString() const { return code.cast<PycString>(); }
    // The code object's name (empty handle when missing).
    PycHandle<PycString> nameString() const { return name.cast<PycString>(); }

    // Table lookups; nullObject for an index outside the table.
    PycHandle<PycObject> constant(int index) const;
    PycHandle<PycObject> nameEntry(int index) const;
    PycHandle<PycObject> varName(int index) const;
    // The cell variables first, then the free variables.
    PycHandle<PycObject> cellName(int index) const;

    int constantCount() const;
    int varNameCount() const;
    int cellCount() const;
    // How many variable names the parameters take: the positional and
    // keyword-only arguments, then *args and **kwargs when the flags say so.
    // Negative when a count is negative.
    int64_t parameterCount() const;

    // Appends a name declared global, dropping it again when it is the same
    // name object as the entry before it.
    void noteGlobalName(PycHandle<PycObject> globalName);

    int32_t argCount = 0;
    int32_t kwOnlyArgCount = 0;
    int32_t numLocals = 0;
    int32_t stackSize = 0;
    int32_t flags = 0;
    PycHandle<PycObject> code;
    PycHandle<PycObject> consts;
    PycHandle<PycObject> names;
    PycHandle<PycObject> varNames;
    PycHandle<PycObject> freeVars;
    PycHandle<PycObject> cellVars;
    PycHandle<PycObject> fileName;
    PycHandle<PycObject> name;
    int32_t firstLine = 0;
    PycHandle<PycObject> lineTable;

    std::vector<PycHandle<PycObject>> globalNames;
};

#endif
