/*
 * Reads marshalled objects one after another and hands out the shared singletons. readObject takes
 * a type byte, has CreateObject make the matching object, and lets that object's loadFrom read its
 * body; containers call readObject again for their items, so one call can read a whole tree. All
 * levels share the state in PycCodeFile: readDepth bounds the recursion, and damaged, once set,
 * makes every later call return nullObject without reading.
 */
#include "PycObject.h"

#include "PycCComplex.h"
#include "PycCode.h"
#include "PycCodeFile.h"
#include "PycComplex.h"
#include "PycData.h"
#include "PycDict.h"
#include "PycInt.h"
#include "PycList.h"
#include "PycLong.h"
#include "PycSet.h"
#include "PycString.h"
#include "PycTuple.h"

#include <cstdio>

PycHandle<PycObject> noneObject(new PycObject('N'));
PycHandle<PycObject> trueObject(new PycObject('T'));
PycHandle<PycObject> falseObject(new PycObject('F'));
PycHandle<PycObject> ellipsisObject(new PycObject('.'));
PycHandle<PycObject> stopIterationObject(new PycObject('S'));
const PycHandle<PycObject> nullObject;

bool PycObject::equals(PycHandle<PycObject> other) const
{
    return other.get() == this;
}

// The singletons have no body, so nothing is read and the type byte alone completes them.
bool PycObject::loadFrom(PycData&, PycCodeFile&)
{
    return true;
}

int objectType(const PycHandle<PycObject>& object)
{
    return object ? object->typeLetter : '0';
}

PycHandle<PycObject> CreateObject(int type)
{
    switch (type) {
    case '0':
        return nullObject;
    case 'N':
        return noneObject;
    case 'T':
        return trueObject;
    case 'F':
        return falseObject;
    case '.':
        return ellipsisObject;
    case 'S':
        return stopIterationObject;
    case 'i':
        return new PycInt;
    case 'I':
        return new PycLong('I');
    case 'l':
        return new PycLong('l');
    case 'f':
        return new PycFloat;
    case 'x':
        return new PycComplex;
    case 'g':
        return new PycCFloat;
    case 'y':
        return new PycCComplex;
    case 's':
    case 't':
    case 'u':
    case 'R':
        return new PycString(type);
    case '(':
        return new PycTuple;
    case '[':
        return new PycList;
    case '{':
        return new PycDict;
    case '<':
    case '>':
        return new PycSet(type);
    case 'c':
    case 'C':
        return new PycCode;
    default:
        std::fprintf(stderr, "CreateObject: Got unsupported type 0x%X\n", unsigned(type));
        return nullObject;
    }
}

namespace {

// A truncated file is reported once, not once for every object it cuts short.
void reportEnd(PycCodeFile& file)
{
    if (!file.endReported) {
        std::fprintf(stderr, "readObject: unexpected end of data\n");
        file.endReported = true;
    }
    file.damaged = true;
}

// The parameters of a code object are its first variable names; a count
// beyond the table would have the printer write parameters without end. Such
// a code object is left out; the data after it is sound and is read on.
PycHandle<PycObject> checkedCode(const PycHandle<PycCode>& code)
{
    // With 3 variable names, 3 parameters pass, while 4 or a negative count drop the object.
    // damaged stays unset, because loadFrom has already consumed the whole body and the next
    // object starts where it should.
    int64_t parameters = code->parameterCount();
    if (parameters >= 0 && parameters <= code->varNameCount())
        return code;
    auto name = code->nameString();
    std::fprintf(stderr,
        "readObject: code object %.80s has %lld parameters but %d variable names\n",
        name ? name->text() : "?", static_cast<long long>(parameters), code->varNameCount());
    return nullObject;
}

} // namespace

PycHandle<PycObject> readObject(PycData& source, PycCodeFile& file)
{
    // Past a damaged object the rest of the data cannot be trusted.
    if (file.damaged)
        return nullObject;
    int type = source.readByte();
    if (type < 0) {
        reportEnd(file);
        return nullObject;
    }
    PycHandle<PycObject> object = CreateObject(type);
    if (!object)
        return nullObject;
    // Checked before loadFrom, the step that recurses: with 1000 bodies open, the next object is
    // refused.
    if (file.readDepth >= maxObjectDepth) {
        std::fprintf(stderr, "readObject: objects nested deeper than %d levels\n", maxObjectDepth);
        file.damaged = true;
        return nullObject;
    }
    // The count is undone after each body, so siblings do not add up: the 5000 items of a flat
    // tuple all load at the same depth.
    ++file.readDepth;
    bool loaded = object->loadFrom(source, file);
    --file.readDepth;
    // A container may return true although an item inside it failed, so the flag is tested too,
    // and every enclosing object is dropped in turn.
    if (!loaded || file.damaged) {
        if (source.overrun())
            reportEnd(file);
        file.damaged = true;
        return nullObject;
    }
    if (type == 'c' || type == 'C')
        return checkedCode(object.cast<PycCode>());
    return object;
}
