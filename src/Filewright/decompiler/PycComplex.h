#ifndef PYCCOMPLEX_H
#define PYCCOMPLEX_H

#include "PycFloat.h"

// A complex constant kept as two decimal texts ('x'): the real part in the
// inherited text, the imaginary part beside it.
class PycComplex : public PycFloat {
public:
    PycComplex()
        : PycFloat('x')
    {
    }

    bool equals(PycHandle<PycObject> other) const override;
    bool loadFrom(PycData& source, PycCodeFile& file) override;

    std::string imagText;
};

#endif
