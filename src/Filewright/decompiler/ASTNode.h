#ifndef ASTNODE_H
#define ASTNODE_H

#include "PycHandle.h"

#include <cstddef>

// Base of the syntax-tree nodes that the stack machine builds and the source
// printer writes. Nodes are counted like loaded objects and shared freely
// between the value stack, blocks and other nodes.
class ASTNode {
public:
    // Node kinds; the printer selects its form by them.
    enum Kind {
        NODE_INVALID = 0,
        NODE_LIST = 1,
        NODE_OBJECT = 2,
        NODE_UNARY = 3,
        NODE_BINARY = 4,
        NODE_COMPARE = 5,
        NODE_SLICE = 6,
        NODE_STORE = 7,
        NODE_RETURN = 8,
        NODE_NAME = 9,
        NODE_DELETE = 10,
        NODE_FUNCTION = 11,
        NODE_CLASS = 12,
        NODE_CALL = 13,
        NODE_IMPORT = 14,
        NODE_TUPLE = 15,
        NODE_LIST_DISPLAY = 16,
        NODE_MAP = 17,
        NODE_SUBSCR = 18,
        NODE_PRINT = 19,
        NODE_CONVERT = 20,
        NODE_KEYWORD = 21,
        NODE_RAISE = 22,
        NODE_EXEC = 23,
        NODE_BLOCK = 24,
        NODE_COMPREHENSION = 25,
        NODE_PASS = 26,
        NODE_LOCALS = 27,
        NODE_TERNARY = 28,
        NODE_CHAIN_COMPARE = 29,
        NODE_ASSERT = 30,
        NODE_SET = 31,
        NODE_GLOBAL_MARKER = 32,
        NODE_BUILD_CLASS_MARKER = 33,
    };

    explicit ASTNode(int kind)
        : kind(kind)
    {
    }
    virtual ~ASTNode() = default;
    ASTNode(const ASTNode&) = delete;
    ASTNode& operator=(const ASTNode&) = delete;

    int refCount = 0;
    int kind;
};

using NodeRef = PycHandle<ASTNode>;

// The empty node handle: an absent expression (no default, no stream, no
// "as" target, a constant None).
extern const NodeRef nullNode;

// The kind of the node a handle holds; 0 for nullNode.
int nodeKind(const NodeRef& node);

#endif
