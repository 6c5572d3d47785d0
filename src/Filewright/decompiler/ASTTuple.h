#ifndef ASTTUPLE_H
#define ASTTUPLE_H

#include "ASTNode.h"

#include <vector>

// A tuple display; also the target list of an unpacking assignment.
class ASTTuple : public ASTNode {
public:
    explicit ASTTuple(std::vector<NodeRef> items = {})
        : ASTNode(NODE_TUPLE)
        , items(std::move(items))
    {
    }

    void add(NodeRef item) { items.push_back(std::move(item)); }

    std::vector<NodeRef> items;
};

#endif
