#ifndef PYCFLOAT_H
#define PYCFLOAT_H

#include "PycObject.h"

#include <string>

// A floating-point constant kept as the decimal text the file holds ('f').
class PycFloat : public PycObject {
public:
    explicit PycFloat(int type = 'f')
        : PycObject(type)
    {
    }

    bool equals(PycHandle<PycObject> other) const override;
    bool loadFrom(PycData& source, PycCodeFile& file) override;

    // The text is empty (no text) when its length byte was 0.
    std::string text;

protected:
    static bool readText(PycData& source, std::string& text);
};

#endif
