#ifndef ASTUNARY_H
#define ASTUNARY_H

#include "ASTNode.h"

// A unary operation: +x, -x, ~x or not x.
class ASTUnary : public ASTNode {
public:
    enum UnaryOp { UN_POSITIVE = 0, UN_NEGATIVE = 1, UN_INVERT = 2, UN_NOT = 3 };

    ASTUnary(NodeRef operand, int op)
        : ASTNode(NODE_UNARY)
        , op(op)
        , operand(std::move(operand))
    {
    }

    virtual const char* operatorText() const;

    int op;
    NodeRef operand;
};

#endif
