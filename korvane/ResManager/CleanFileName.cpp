/*
 * Makes a name usable as a file name by replacing unsuitable bytes with underscores, keeping its
 * length.
 */
#include "ResManager/CleanFileName.h"

plString CleanFileName(const plString& name, bool allowPathChars)
{
    std::string out = name.str();
    for (char& c : out) {
        // Unsigned, so that UTF-8 bytes from 0x80 up don't compare as negative and count as
        // control characters.
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '/':
        case '\\':
            if (!allowPathChars)
                c = '_';
            break;
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            c = '_';
            break;
        default:
            if (u < 0x20 || u == 0x7F)
                c = '_';
        }
    }
    if (out == ".")
        out = "_";
    else if (out == "..")
        out = "__";
    return plString(std::move(out));
}
