/*
 * Loads a code object's fields in the order the file stores them and answers index lookups into
 * its tables. loadFrom tests the file's version before each field that some versions lack, since a
 * wrong choice would shift everything read after it. The tables stay generic handles until a
 * lookup casts them to PycSequence, so a table of another kind acts as an empty one.
 */
#include "PycCode.h"

#include "PycCodeFile.h"
#include "PycData.h"
#include "PycSequence.h"

namespace {

PycHandle<PycObject> tableItem(const PycHandle<PycObject>& table, int index)
{
    auto sequence = table.cast<PycSequence>();
    return sequence ? sequence->itemAt(index) : nullObject;
}

int tableSize(const PycHandle<PycObject>& table)
{
    auto sequence = table.cast<PycSequence>();
    return sequence ? sequence->itemCount : 0;
}

} // namespace

bool PycCode::loadFrom(PycData& source, PycCodeFile& file)
{
    // Before 2.3 the counts are 16-bit; from 2.3 on they are 32-bit.
    const bool wide = file.compareVersion(2, 3) >= 0;
    // Both widths are signed: the bytes FF FF read as a 16-bit count give -1.
    auto readCount = [&]() -> int32_t { return wide ? source.readInt32() : source.readInt16(); };

    if (file.compareVersion(1, 3) >= 0)
        argCount = readCount();
    if (file.compareVersion(3, 0) >= 0)
        kwOnlyArgCount = source.readInt32();
    if (file.compareVersion(1, 3) >= 0)
        numLocals = readCount();
    if (file.compareVersion(1, 5) >= 0)
        stackSize = readCount();
    if (file.compareVersion(1, 3) >= 0)
        flags = readCount();
    // Truncated counts end the load here, before any nested object is read.
    if (source.overrun())
        return false;

    code = readObject(source, file);
    consts = readObject(source, file);
    names = readObject(source, file);
    if (file.compareVersion(1, 3) >= 0)
        varNames = readObject(source, file);
    if (file.compareVersion(2, 1) >= 0) {
        freeVars = readObject(source, file);
        cellVars = readObject(source, file);
    }
    fileName = readObject(source, file);
    name = readObject(source, file);
    if (file.compareVersion(1, 5) >= 0) {
        firstLine = readCount();
        lineTable = readObject(source, file);
    }
    return !source.overrun();
}

PycHandle<PycObject> PycCode::constant(int index) const
{
    return tableItem(consts, index);
}

PycHandle<PycObject> PycCode::nameEntry(int index) const
{
    return tableItem(names, index);
}

PycHandle<PycObject> PycCode::varName(int index) const
{
    return tableItem(varNames, index);
}

PycHandle<PycObject> PycCode::cellName(int index) const
{
    int cells = tableSize(cellVars);
    // With 2 cell variables, index 3 becomes entry 1 of the free variables. A negative index goes
    // to the cell table, not the free one.
    if (index < cells)
        return tableItem(cellVars, index);
    return tableItem(freeVars, index - cells);
}

int PycCode::constantCount() const
{
    return tableSize(consts);
}

int PycCode::varNameCount() const
{
    return tableSize(varNames);
}

int PycCode::cellCount() const
{
    return tableSize(cellVars) + tableSize(freeVars);
}

int64_t PycCode::parameterCount() const
{
    if (argCount < 0 || kwOnlyArgCount < 0)
        return -1;
    // The sum is 64-bit so that two large counts cannot overflow. With 2 positional and 1
    // keyword-only argument and both flags set, it is 2 + 1 + 1 + 1 = 5.
    return int64_t(argCount) + kwOnlyArgCount + ((flags & CO_VARARGS) ? 1 : 0)
        + ((flags & CO_VARKEYWORDS) ? 1 : 0);
}

void PycCode::noteGlobalName(PycHandle<PycObject> globalName)
{
    globalNames.push_back(globalName);
    // Adjacent entries holding the same object collapse into one.
    for (size_t i = 1; i < globalNames.size();) {
        // Identity is compared, not text, and i stays put after an erase so the next neighbour is
        // checked too. A, A, B, A becomes A, B, A.
        if (globalNames[i] == globalNames[i - 1])
            globalNames.erase(globalNames.begin() + long(i));
        else
            ++i;
    }
}
