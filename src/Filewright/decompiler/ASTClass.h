#ifndef ASTCLASS_H
#define ASTCLASS_H

#include "ASTNode.h"

#include <vector>

// A class made at run time: the call that runs its body, its bases (a tuple
// node) and its name.
class ASTClass : public ASTNode {
public:
    ASTClass(NodeRef body, NodeRef bases, NodeRef name)
        : ASTNode(NODE_CLASS)
        , body(std::move(body))
        , bases(std::move(bases))
        , name(std::move(name))
    {
    }

    NodeRef body;
    NodeRef bases;
    NodeRef name;
    // Decorators, the outermost first.
    std::vector<NodeRef> decorators;
};

#endif
