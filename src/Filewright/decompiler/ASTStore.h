#ifndef ASTSTORE_H
#define ASTSTORE_H

#include "ASTNode.h"

#include <vector>

// An assignment of a value to a target; also how definitions (a function or
// class stored under its name) and imports (a module stored under its name)
// come out of the stack machine.
class ASTStore : public ASTNode {
public:
    ASTStore(NodeRef value, NodeRef target)
        : ASTNode(NODE_STORE)
        , value(std::move(value))
        , target(std::move(target))
    {
    }

    NodeRef value;
    NodeRef target;
    // The first statement of a module or class body that stores its
    // docstring; it prints as the bare string.
    bool docstring = false;
    // Further targets of a chained assignment (a = b = value), in order.
    std::vector<NodeRef> moreTargets;
};

#endif
