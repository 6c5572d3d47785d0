#ifndef ASTWITHBLOCK_H
#define ASTWITHBLOCK_H

#include "ASTBlock.h"

// A with statement: its context expression and optional "as" target.
class ASTWithBlock : public ASTBlock {
public:
    explicit ASTWithBlock(int endOffset)
        : ASTBlock(BLK_WITH, endOffset)
    {
    }

    void setContextExpr(NodeRef node)
    {
        contextExpr = std::move(node);
        markInitialised();
    }
    void setAsTarget(NodeRef node) { asTarget = std::move(node); }

    NodeRef contextExpr;
    NodeRef asTarget;
};

#endif
