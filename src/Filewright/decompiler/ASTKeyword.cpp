/*
 * Gives the source word for a keyword code, "<BAD>" for other values.
 */
#include "ASTKeyword.h"

const char* keywordText(int word)
{
    switch (word) {
    case ASTKeyword::KW_BREAK:
        return "break";
    case ASTKeyword::KW_CONTINUE:
        return "continue";
    default:
        return "<BAD>";
    }
}
