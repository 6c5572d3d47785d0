/*
 * Looks up a unary operator's text; "not " includes the space that separates the word from its
 * operand.
 */
#include "ASTUnary.h"

const char* ASTUnary::operatorText() const
{
    static const char* const texts[] = { "+", "-", "~", "not " };
    return op >= 0 && op < 4 ? texts[op] : "<BAD>";
}
