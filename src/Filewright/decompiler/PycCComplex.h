#ifndef PYCCCOMPLEX_H
#define PYCCCOMPLEX_H

#include "PycCFloat.h"

// A complex constant in binary form ('y'): the real part inherited, the
// imaginary part beside it.
class PycCComplex : public PycCFloat {
public:
    PycCComplex()
        : PycCFloat(0.0, 'y')
    {
    }

    bool equals(PycHandle<PycObject> other) const override;
    bool loadFrom(PycData& source, PycCodeFile& file) override;

    double imagValue = 0.0;
};

#endif
