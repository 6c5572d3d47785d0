/*
 * Wraps the expression of a backquote conversion in a node of kind NODE_CONVERT.
 */
#ifndef ASTCONVERT_H
#define ASTCONVERT_H

#include "ASTNode.h"

// A backquote conversion: `value`.
class ASTConvert : public ASTNode {
public:
    explicit ASTConvert(NodeRef value)
        : ASTNode(NODE_CONVERT)
        , value(std::move(value))
    {
    }

    NodeRef value;
};

#endif
