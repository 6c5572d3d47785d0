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
    // The name an except clause binds the exception to (nullNode for none).
    NodeRef exceptTarget;
};

#endif
