/*
 * Defines the shared empty handle and a kind lookup that accepts it.
 */
#include "ASTNode.h"

const NodeRef nullNode;

int nodeKind(const NodeRef& node)
{
    return node ? node->kind : ASTNode::NODE_INVALID;
}
