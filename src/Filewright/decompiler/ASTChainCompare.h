#ifndef ASTCHAINCOMPARE_H
#define ASTCHAINCOMPARE_H

#include "ASTNode.h"

#include <vector>

// A chained comparison such as a < b <= c: n operands, n - 1 operators (the
// compare codes of ASTCompare).
class ASTChainCompare : public ASTNode {
public:
    ASTChainCompare()
        : ASTNode(NODE_CHAIN_COMPARE)
    {
    }

    std::vector<NodeRef> operands;
    std::vector<int> operators;
};

#endif
