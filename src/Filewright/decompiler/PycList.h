/*
 * Keeps a list's elements alive through counted handles in file order, with itemAt giving
 * nullObject outside the range.
 */
#ifndef PYCLIST_H
#define PYCLIST_H

#include "PycSequence.h"

#include <vector>

// A list constant ('[').
class PycList : public PycSequence {
public:
    PycList()
        : PycSequence('[')
    {
    }

    bool equals(PycHandle<PycObject> other) const override;
    bool loadFrom(PycData& source, PycCodeFile& file) override;
    PycHandle<PycObject> itemAt(int index) const override;

    std::vector<PycHandle<PycObject>> items;
};

#endif
