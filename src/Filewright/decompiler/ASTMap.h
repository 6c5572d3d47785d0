/*
 * Collects the key and value pairs of a dict display; entries are appended to a vector, so order
 * and repeated keys survive.
 */
#ifndef ASTMAP_H
#define ASTMAP_H

#include "ASTNode.h"

#include <utility>
#include <vector>

// A dict display, filled entry by entry.
class ASTMap : public ASTNode {
public:
    using Entry = std::pair<NodeRef, NodeRef>;

    ASTMap()
        : ASTNode(NODE_MAP)
    {
    }

    void add(NodeRef key, NodeRef value) { entries.emplace_back(std::move(key), std::move(value)); }

    std::vector<Entry> entries;
};

#endif
