#ifndef ASTFUNCTION_H
#define ASTFUNCTION_H

#include "ASTNode.h"

#include <utility>
#include <vector>

// A function made at run time: its code (an ASTObject holding the code
// object) and its default values, in parameter order.
class ASTFunction : public ASTNode {
public:
    ASTFunction(NodeRef code, std::vector<NodeRef> defaults)
        : ASTNode(NODE_FUNCTION)
        , code(std::move(code))
        , defaults(std::move(defaults))
    {
    }

    NodeRef code;
    std::vector<NodeRef> defaults;
    // Keyword-only defaults of 3.x functions: (name constant, value).
    std::vector<std::pair<NodeRef, NodeRef>> kwDefaults;
    // Decorators, the outermost first.
    std::vector<NodeRef> decorators;
};

#endif
