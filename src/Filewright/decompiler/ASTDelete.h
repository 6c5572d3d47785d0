/*
 * Wraps what a del statement deletes in a node of kind NODE_DELETE.
 */
#ifndef ASTDELETE_H
#define ASTDELETE_H

#include "ASTNode.h"

// A del statement.
class ASTDelete : public ASTNode {
public:
    explicit ASTDelete(NodeRef value)
        : ASTNode(NODE_DELETE)
        , value(std::move(value))
    {
    }

    NodeRef value;
};

#endif
