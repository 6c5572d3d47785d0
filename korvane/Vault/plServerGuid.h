#ifndef KORVANE_PLSERVERGUID_H
#define KORVANE_PLSERVERGUID_H

#include "Util/plString.h"

#include <cstdint>

class hsStream;

/// A 64-bit identifier of an age instance on a server, written as sixteen
/// hexadecimal digits: byte 0 first, upper-case letters. The default is the
/// zero GUID.
class plServerGuid {
public:
    plServerGuid() = default;

    /// Sixteen upper-case hexadecimal digits.
    plString toString() const;
    /// Parses exactly sixteen hexadecimal digits of either case; any other
    /// text (empty, shorter, longer, other characters) throws
    /// hsBadParamException.
    static plServerGuid FromString(const plString& text);

    const uint8_t* getData() const { return fData; }
    void setData(const uint8_t data[8]);
    bool isNull() const;

    bool operator==(const plServerGuid& other) const;
    bool operator!=(const plServerGuid& other) const { return !(*this == other); }

    /// Eight bytes as stored.
    void read(hsStream* S);
    void write(hsStream* S) const;

private:
    uint8_t fData[8] = {};
};

#endif
