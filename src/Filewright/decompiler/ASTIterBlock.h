#ifndef ASTITERBLOCK_H
#define ASTITERBLOCK_H

#include "ASTBlock.h"

// A for loop (or the for clause of a comprehension): its iterable and target.
class ASTIterBlock : public ASTBlock {
public:
    ASTIterBlock(int blockType, int endOffset, NodeRef iterable)
        : ASTBlock(blockType, endOffset)
        , iterable(std::move(iterable))
    {
    }

    void setTarget(NodeRef node)
    {
        target = std::move(node);
        markInitialised();
    }

    NodeRef iterable;
    NodeRef target;
    bool inComprehension = false;
    // The filter of a comprehension's for clause (nullNode for none).
    NodeRef condition;
};

#endif
