#ifndef PYCTUPLE_H
#define PYCTUPLE_H

#include "PycSequence.h"

#include <vector>

// A tuple constant ('('); also the tables of a code object.
class PycTuple : public PycSequence {
public:
    PycTuple()
        : PycSequence('(')
    {
    }

    bool equals(PycHandle<PycObject> other) const override;
    bool loadFrom(PycData& source, PycCodeFile& file) override;
    PycHandle<PycObject> itemAt(int index) const override;

    std::vector<PycHandle<PycObject>> items;
};

// True when two item lists have the same length and pairwise equal items.
bool itemsEqual(
    const std::vector<PycHandle<PycObject>>& left, const std::vector<PycHandle<PycObject>>& right);

#endif
