#ifndef ASTCOMPARE_H
#define ASTCOMPARE_H

#include "ASTBinary.h"

// A comparison; the codes are the operands of COMPARE_OP. CMP_EXCEPTION is
// the test an except clause makes.
class ASTCompare : public ASTBinary {
public:
    enum CompareOp {
        CMP_LESS = 0,
        CMP_LESS_EQUAL,
        CMP_EQUAL,
        CMP_NOT_EQUAL,
        CMP_GREATER,
        CMP_GREATER_EQUAL,
        CMP_IN,
        CMP_NOT_IN,
        CMP_IS,
        CMP_IS_NOT,
        CMP_EXCEPTION,
        CMP_BAD,
        CMP_OP_COUNT
    };

    ASTCompare(NodeRef left, NodeRef right, int op)
        : ASTBinary(NODE_COMPARE, std::move(left), std::move(right), op)
    {
    }

    const char* operatorText() const override;
    // The text of a compare code.
    static const char* textOf(int op);
};

#endif
