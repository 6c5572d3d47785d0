#ifndef PYCOBJECT_H
#define PYCOBJECT_H

#include "PycHandle.h"

#include <cstddef>

class PycData;
class PycCodeFile;

// Base of every object read from a compiled file. The marshal type letter
// that made an object tells its holder which class it is; the base class
// itself stands for the singletons (None, True, False, Ellipsis and
// StopIteration), which are recognised by identity.
class PycObject {
public:
    explicit PycObject(int type = '0')
        : typeLetter(type)
    {
    }
    virtual ~PycObject() = default;
    PycObject(const PycObject&) = delete;
    PycObject& operator=(const PycObject&) = delete;

    // Same object for the base class and code objects; the value classes
    // compare their contents.
    virtual bool equals(PycHandle<PycObject> other) const;
    // Reads the object's body; false when the body is corrupt or truncated,
    // in which case the reader drops the object.
    virtual bool loadFrom(PycData& source, PycCodeFile& file);

    int refCount = 0;
    int typeLetter;
};

// The type letter of the object a handle holds; '0' for an empty handle.
int objectType(const PycHandle<PycObject>& object);

// Process-wide singletons, one object each for the whole run, and the empty
// handle that stands for a missing object.
extern PycHandle<PycObject> noneObject;
extern PycHandle<PycObject> trueObject;
extern PycHandle<PycObject> falseObject;
extern PycHandle<PycObject> ellipsisObject;
extern PycHandle<PycObject> stopIterationObject;
extern const PycHandle<PycObject> nullObject;

// Makes the (empty) object of a marshal type letter, or the singleton it
// names; an unknown letter reports itself and gives nullObject.
PycHandle<PycObject> CreateObject(int type);

// Reads one marshalled object: its type letter, then its body. A corrupt
// body (a negative or oversized count, a bad interned-string index, nesting
// deeper than the reader allows, the end of the data) is reported on
// standard error and gives nullObject.
PycHandle<PycObject> readObject(PycData& source, PycCodeFile& file);

// How deeply objects may nest inside one another before the reader gives up;
// real modules stay far below it.
constexpr int maxObjectDepth = 1000;

#endif
