#ifndef PYCSTRING_H
#define PYCSTRING_H

#include "PycObject.h"

#include <string>

// A string constant or name: 's' byte string, 't' interned string (the
// reader keeps it for later 'R' references), 'u' unicode string (UTF-8
// bytes), 'R' a copy of an interned string.
class PycString : public PycObject {
public:
    explicit PycString(int type = 's')
        : PycObject(type)
    {
    }
    PycString(const std::string& text, int type)
        : PycObject(type)
        , data(text)
    {
    }

    bool equals(PycHandle<PycObject> other) const override;
    bool loadFrom(PycData& source, PycCodeFile& file) override;

    // True when the text up to its first zero byte equals the given text.
    bool equalsText(const char* text) const;
    // True when both strings hold the same bytes, whatever their letters.
    bool sameText(const PycHandle<PycString>& other) const;

    int length() const { return int(data.size()); }
    const char* text() const { return data.c_str(); }

    std::string data;
};

#endif
