#ifndef PYCDICT_H
#define PYCDICT_H

#include "PycSequence.h"

#include <vector>

// A dict constant ('{'): keys and values in step, in the order of the file.
class PycDict : public PycSequence {
public:
    PycDict()
        : PycSequence('{')
    {
    }

    bool equals(PycHandle<PycObject> other) const override;
    bool loadFrom(PycData& source, PycCodeFile& file) override;
    PycHandle<PycObject> itemAt(int index) const override;

    std::vector<PycHandle<PycObject>> keys;
    std::vector<PycHandle<PycObject>> values;
};

#endif
