#ifndef ASTASSERT_H
#define ASTASSERT_H

#include "ASTNode.h"

// An assert statement with its optional message.
class ASTAssert : public ASTNode {
public:
    ASTAssert(NodeRef condition, NodeRef message)
        : ASTNode(NODE_ASSERT)
        , condition(std::move(condition))
        , message(std::move(message))
    {
    }

    NodeRef condition;
    NodeRef message;
};

#endif
