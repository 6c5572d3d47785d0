/*
 * Holds the three parts of a conditional expression. The constructor takes the condition first,
 * although the source form puts the value before it.
 */
#ifndef ASTTERNARY_H
#define ASTTERNARY_H

#include "ASTNode.h"

// A conditional expression: value if condition else otherwise.
class ASTTernary : public ASTNode {
public:
    ASTTernary(NodeRef condition, NodeRef value, NodeRef otherwise)
        : ASTNode(NODE_TERNARY)
        , condition(std::move(condition))
        , value(std::move(value))
        , otherwise(std::move(otherwise))
    {
    }

    NodeRef condition;
    NodeRef value;
    NodeRef otherwise;
};

#endif
