/*
 * Holds one signed integer constant; the type letter is a constructor argument so that the same
 * class can carry another letter.
 */
#ifndef PYCINT_H
#define PYCINT_H

#include "PycObject.h"

#include <cstdint>

// A 32-bit integer constant ('i').
class PycInt : public PycObject {
public:
    explicit PycInt(int32_t value = 0, int type = 'i')
        : PycObject(type)
        , value(value)
    {
    }

    bool equals(PycHandle<PycObject> other) const override;
    bool loadFrom(PycData& source, PycCodeFile& file) override;

    int32_t value;
};

#endif
