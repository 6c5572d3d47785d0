#ifndef ASTPRINT_H
#define ASTPRINT_H

#include "ASTNode.h"

// One item of a print statement (nullNode value: the end of the line) with
// its optional stream (print >>stream).
class ASTPrint : public ASTNode {
public:
    ASTPrint(NodeRef value, NodeRef stream)
        : ASTNode(NODE_PRINT)
        , value(std::move(value))
        , stream(std::move(stream))
    {
    }

    NodeRef value;
    NodeRef stream;
};

#endif
