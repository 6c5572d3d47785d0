#ifndef ASTNODELIST_H
#define ASTNODELIST_H

#include "ASTNode.h"

#include <vector>

// A list of statements: the body of a code object as the stack machine
// returns it.
class ASTNodeList : public ASTNode {
public:
    explicit ASTNodeList(std::vector<NodeRef> statements = {})
        : ASTNode(NODE_LIST)
        , statements(std::move(statements))
    {
    }

    void dropFirstStatement()
    {
        if (!statements.empty())
            statements.erase(statements.begin());
    }
    void dropLastStatement()
    {
        if (!statements.empty())
            statements.pop_back();
    }

    std::vector<NodeRef> statements;
};

#endif
