#ifndef ASTCOMPREHENSION_H
#define ASTCOMPREHENSION_H

#include "ASTIterBlock.h"

#include <vector>

// A list comprehension: the result expression and its for clauses, the
// outermost first.
class ASTComprehension : public ASTNode {
public:
    explicit ASTComprehension(NodeRef result)
        : ASTNode(NODE_COMPREHENSION)
        , result(std::move(result))
    {
    }

    void addGenerator(PycHandle<ASTIterBlock> generator)
    {
        generators.insert(generators.begin(), std::move(generator));
    }

    NodeRef result;
    std::vector<PycHandle<ASTIterBlock>> generators;
};

#endif
