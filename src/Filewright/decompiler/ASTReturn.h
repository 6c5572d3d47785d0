/*
 * Covers return and yield with one node kind, so code that meets NODE_RETURN must check returnKind
 * as well.
 */
#ifndef ASTRETURN_H
#define ASTRETURN_H

#include "ASTNode.h"

// A return or yield statement.
class ASTReturn : public ASTNode {
public:
    enum ReturnKind { RETURN = 0, YIELD = 1 };

    ASTReturn(NodeRef value, int returnKind = RETURN)
        : ASTNode(NODE_RETURN)
        , value(std::move(value))
        , returnKind(returnKind)
    {
    }

    NodeRef value;
    int returnKind;
};

#endif
