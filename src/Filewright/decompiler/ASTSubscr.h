/*
 * Pairs a container with the expression in its brackets; both are counted handles, so other nodes
 * may share them.
 */
#ifndef ASTSUBSCR_H
#define ASTSUBSCR_H

#include "ASTNode.h"

// A subscript: container[subscript].
class ASTSubscr : public ASTNode {
public:
    ASTSubscr(NodeRef container, NodeRef subscript)
        : ASTNode(NODE_SUBSCR)
        , container(std::move(container))
        , subscript(std::move(subscript))
    {
    }

    NodeRef container;
    NodeRef subscript;
};

#endif
