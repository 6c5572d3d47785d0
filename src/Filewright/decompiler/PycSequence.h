#ifndef PYCSEQUENCE_H
#define PYCSEQUENCE_H

#include "PycObject.h"

#include <cstdint>

// Base of the container constants: tuples, lists, dicts and sets.
class PycSequence : public PycObject {
public:
    explicit PycSequence(int type)
        : PycObject(type)
    {
    }

    // The item at a position (for a dict, the value there); nullObject when
    // the index is outside the sequence.
    virtual PycHandle<PycObject> itemAt(int index) const = 0;

    int32_t itemCount = 0;

protected:
    // Reads the int32 count that starts a tuple, list or set body and checks
    // it against the data left (every item takes at least one byte).
    static bool readCount(PycData& source, int32_t& count);
};

#endif
