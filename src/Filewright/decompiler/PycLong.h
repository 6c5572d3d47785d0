#ifndef PYCLONG_H
#define PYCLONG_H

#include "PycObject.h"

#include <cstdint>
#include <string>
#include <vector>

// A long integer: 'l' holds 15-bit digits, least significant first, with a
// signed digit count whose sign is the number's; 'I' holds a 64-bit integer
// as four 16-bit chunks of its two's-complement bits (count 4, or -4 when it
// is negative).
class PycLong : public PycObject {
public:
    explicit PycLong(int type = 'l')
        : PycObject(type)
    {
    }

    bool equals(PycHandle<PycObject> other) const override;
    bool loadFrom(PycData& source, PycCodeFile& file) override;

    // The hexadecimal text of an 'l' long, for example 0x1FL or -0x1L.
    std::string hexText() const;
    // The value of an 'I' long.
    int64_t int64Value() const;

    int32_t digitCount = 0;
    std::vector<int> digits;
};

#endif
