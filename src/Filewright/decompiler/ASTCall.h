/*
 * Gathers the parts of a call: the constructor takes the callee with its positional and keyword
 * arguments, and the setters add the star arguments afterwards.
 */
#ifndef ASTCALL_H
#define ASTCALL_H

#include "ASTNode.h"

#include <utility>
#include <vector>

// A call with positional and keyword arguments and the optional *args and
// **kwargs arguments.
class ASTCall : public ASTNode {
public:
    using Keyword = std::pair<NodeRef, NodeRef>;

    ASTCall(NodeRef callee, std::vector<NodeRef> positional, std::vector<Keyword> keywords)
        : ASTNode(NODE_CALL)
        , callee(std::move(callee))
        , positional(std::move(positional))
        , keywords(std::move(keywords))
    {
    }

    // Until its setter runs, a star argument stays an empty handle, which stands for its absence.
    void setStarArg(NodeRef node) { starArg = std::move(node); }
    void setDoubleStarArg(NodeRef node) { doubleStarArg = std::move(node); }

    NodeRef callee;
    std::vector<NodeRef> positional;
    std::vector<Keyword> keywords;
    NodeRef starArg;
    NodeRef doubleStarArg;
};

#endif
