#ifndef ASTIMPORT_H
#define ASTIMPORT_H

#include "ASTNode.h"

#include <vector>

// An import: the module name, the names stored from it (from-imports) and the
// from-list constant. The level counts the leading dots of a relative import
// (0 for an absolute one, -1 for the implicit form of older versions).
class ASTImport : public ASTNode {
public:
    ASTImport(NodeRef moduleName, NodeRef fromList)
        : ASTNode(NODE_IMPORT)
        , moduleName(std::move(moduleName))
        , fromList(std::move(fromList))
    {
    }

    void addStore(NodeRef store) { stores.push_back(std::move(store)); }

    NodeRef moduleName;
    std::vector<NodeRef> stores;
    NodeRef fromList;
    int level = -1;
    // import a.b as c loads b from the imported package before storing it.
    bool attributeLoaded = false;
};

#endif
