/*
 * Holds the items of a set display in a vector, which keeps order and duplicates.
 */
#ifndef ASTSET_H
#define ASTSET_H

#include "ASTNode.h"

#include <vector>

// A set display.
class ASTSet : public ASTNode {
public:
    explicit ASTSet(std::vector<NodeRef> items = {})
        : ASTNode(NODE_SET)
        , items(std::move(items))
    {
    }

    std::vector<NodeRef> items;
};

#endif
