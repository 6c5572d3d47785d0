/*
 * Turns a compare code into operator text by table index; the entries must keep the order of
 * CompareOp.
 */
#include "ASTCompare.h"

const char* ASTCompare::operatorText() const
{
    return textOf(op);
}

const char* ASTCompare::textOf(int op)
{
    // The operators carry their own spaces: code 1 gives " <= ".
    static const char* const texts[CMP_OP_COUNT] = {
        " < ",
        " <= ",
        " == ",
        " != ",
        " > ",
        " >= ",
        " in ",
        " not in ",
        " is ",
        " is not ",
        "<EXCEPTION MATCH>",
        "<BAD>",
    };
    return op >= 0 && op < CMP_OP_COUNT ? texts[op] : "<BAD>";
}
