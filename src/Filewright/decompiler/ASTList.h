/*
 * Holds the elements of a list display in order; built without arguments, it is empty.
 */
#ifndef ASTLIST_H
#define ASTLIST_H

#include "ASTNode.h"

#include <vector>

// A list display.
class ASTList : public ASTNode {
public:
    explicit ASTList(std::vector<NodeRef> items = {})
        : ASTNode(NODE_LIST_DISPLAY)
        , items(std::move(items))
    {
    }

    std::vector<NodeRef> items;
};

#endif
