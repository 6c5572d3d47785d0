/*
 * Represents break and continue as one node type, told apart by a code that keywordText turns into
 * text.
 */
#ifndef ASTKEYWORD_H
#define ASTKEYWORD_H

#include "ASTNode.h"

// A break or continue statement.
class ASTKeyword : public ASTNode {
public:
    enum Word { KW_BREAK = 0, KW_CONTINUE = 1 };

    explicit ASTKeyword(int word)
        : ASTNode(NODE_KEYWORD)
        , word(word)
    {
    }

    int word;
};

const char* keywordText(int word);

#endif
