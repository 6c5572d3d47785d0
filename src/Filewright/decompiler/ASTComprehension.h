#ifndef ASTCOMPREHENSION_H
#define ASTCOMPREHENSION_H

#include "ASTIterBlock.h"

#include <vector>

// A comprehension: the result expression and its for clauses, the outermost
// first. List comprehensions of 2.x are written inline; generator
// expressions, set and dict comprehensions run in code objects of their own.
class ASTComprehension : public ASTNode {
public:
    enum Form { LIST = 0, GENERATOR, SET, DICT };

    explicit ASTComprehension(NodeRef result, int form = LIST)
        : ASTNode(NODE_COMPREHENSION)
        , result(std::move(result))
        , form(form)
    {
    }

    void addGenerator(PycHandle<ASTIterBlock> generator)
    {
        generators.insert(generators.begin(), std::move(generator));
    }

    NodeRef result;
    // The key of a dict comprehension.
    NodeRef key;
    int form;
    std::vector<PycHandle<ASTIterBlock>> generators;
};

#endif
