#ifndef ASTOBJECT_H
#define ASTOBJECT_H

#include "ASTNode.h"
#include "PycObject.h"

// A loaded constant (a number, a string, a code object ...) used as an
// expression.
class ASTObject : public ASTNode {
public:
    explicit ASTObject(PycHandle<PycObject> object)
        : ASTNode(NODE_OBJECT)
        , object(std::move(object))
    {
    }

    PycHandle<PycObject> object;
};

#endif
