#ifndef ASTEXEC_H
#define ASTEXEC_H

#include "ASTNode.h"

// An exec statement: exec code in globals, locals.
class ASTExec : public ASTNode {
public:
    ASTExec(NodeRef statement, NodeRef globals, NodeRef locals)
        : ASTNode(NODE_EXEC)
        , statement(std::move(statement))
        , globals(std::move(globals))
        , locals(std::move(locals))
    {
    }

    NodeRef statement;
    NodeRef globals;
    NodeRef locals;
};

#endif
