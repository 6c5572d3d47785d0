#ifndef ASTCONDBLOCK_H
#define ASTCONDBLOCK_H

#include "ASTBlock.h"

// A block with a condition: if, elif, while, and except (whose condition is
// the exception class, nullNode for a bare except).
class ASTCondBlock : public ASTBlock {
public:
    ASTCondBlock(int blockType, int endOffset, NodeRef condition, bool negated)
        : ASTBlock(blockType, endOffset)
        , condition(std::move(condition))
        , negated(negated)
    {
    }

    NodeRef condition;
    bool negated;
    // Where the last jump of the test goes (-1 when not known). In a loop
    // it tells a test that was merged with that of an if inside the body
    // (the inner test goes to the end jump of the outer if) from one test
    // of many terms (all go to the start of the loop).
    int testTarget = -1;
    // The name an except clause binds the exception to (nullNode for none).
    NodeRef exceptTarget;
};

#endif
