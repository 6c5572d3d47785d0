/*
 * Turns an operator number into source text. The spaces are part of each entry except the bare
 * dot, giving "a + b" but "a.b"; a number outside the table gives "<BAD>".
 */
#include "ASTBinary.h"

const char* ASTBinary::operatorText() const
{
    static const char* const texts[BIN_OP_COUNT] = {
        ".",
        " ** ",
        " * ",
        " / ",
        " // ",
        " % ",
        " + ",
        " - ",
        " << ",
        " >> ",
        " & ",
        " ^ ",
        " | ",
        " and ",
        " or ",
        " += ",
        " -= ",
        " *= ",
        " /= ",
        " %= ",
        " **= ",
        " <<= ",
        " >>= ",
        " &= ",
        " ^= ",
        " |= ",
        " //= ",
    };
    return op >= 0 && op < BIN_OP_COUNT ? texts[op] : "<BAD>";
}
