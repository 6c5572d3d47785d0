/*
 * Keeps two operands and an operator number, whose place in the enum decides both its text and
 * whether it assigns.
 */
#ifndef ASTBINARY_H
#define ASTBINARY_H

#include "ASTNode.h"

// A binary operation: attribute access (the dot), arithmetic, bitwise,
// "and"/"or", or an in-place operator (a whole augmented assignment).
class ASTBinary : public ASTNode {
public:
    // The order must match the text table in operatorText(), which is indexed by these values.
    enum BinaryOp {
        BIN_ATTR = 0,
        BIN_POWER,
        BIN_MULTIPLY,
        BIN_DIVIDE,
        BIN_FLOOR_DIVIDE,
        BIN_MODULO,
        BIN_ADD,
        BIN_SUBTRACT,
        BIN_LSHIFT,
        BIN_RSHIFT,
        BIN_AND,
        BIN_XOR,
        BIN_OR,
        BIN_LOG_AND,
        BIN_LOG_OR,
        // In-place operators stay together from here to the end, because isInplace() tests only
        // for op >= BIN_IP_ADD.
        BIN_IP_ADD,
        BIN_IP_SUBTRACT,
        BIN_IP_MULTIPLY,
        BIN_IP_DIVIDE,
        BIN_IP_MODULO,
        BIN_IP_POWER,
        BIN_IP_LSHIFT,
        BIN_IP_RSHIFT,
        BIN_IP_AND,
        BIN_IP_XOR,
        BIN_IP_OR,
        BIN_IP_FLOOR_DIVIDE,
        BIN_OP_COUNT
    };

    ASTBinary(NodeRef left, NodeRef right, int op)
        : ASTBinary(NODE_BINARY, std::move(left), std::move(right), op)
    {
    }

    virtual const char* operatorText() const;
    bool isInplace() const { return kind == NODE_BINARY && op >= BIN_IP_ADD; }

    int op;
    NodeRef left;
    NodeRef right;

protected:
    // Lets a subclass set another node kind; isInplace() is then false whatever op holds.
    ASTBinary(int kind, NodeRef left, NodeRef right, int op)
        : ASTNode(kind)
        , op(op)
        , left(std::move(left))
        , right(std::move(right))
    {
    }
};

#endif
