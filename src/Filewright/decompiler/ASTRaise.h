#ifndef ASTRAISE_H
#define ASTRAISE_H

#include "ASTNode.h"

#include <vector>

// A raise statement with up to three arguments.
class ASTRaise : public ASTNode {
public:
    explicit ASTRaise(std::vector<NodeRef> arguments)
        : ASTNode(NODE_RAISE)
        , arguments(std::move(arguments))
    {
    }

    std::vector<NodeRef> arguments;
};

#endif
