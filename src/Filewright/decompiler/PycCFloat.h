#ifndef PYCCFLOAT_H
#define PYCCFLOAT_H

#include "PycObject.h"

// A floating-point constant in binary form ('g'): an IEEE 754 double.
class PycCFloat : public PycObject {
public:
    explicit PycCFloat(double value = 0.0, int type = 'g')
        : PycObject(type)
        , value(value)
    {
    }

    bool equals(PycHandle<PycObject> other) const override;
    bool loadFrom(PycData& source, PycCodeFile& file) override;

    double value;

protected:
    static bool readDouble(PycData& source, double& value);
};

#endif
