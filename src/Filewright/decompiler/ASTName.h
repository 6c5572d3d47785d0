#ifndef ASTNAME_H
#define ASTNAME_H

#include "ASTNode.h"
#include "PycString.h"

// A name: a variable, an attribute name or a module name.
class ASTName : public ASTNode {
public:
    explicit ASTName(PycHandle<PycObject> name)
        : ASTNode(NODE_NAME)
        , name(name.cast<PycString>())
    {
    }

    // The name text, or an empty text when the file gave no string.
    const char* text() const { return name ? name->text() : ""; }

    PycHandle<PycString> name;
};

#endif
