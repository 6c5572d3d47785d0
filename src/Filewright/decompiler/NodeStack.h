#ifndef NODESTACK_H
#define NODESTACK_H

#include "ASTNode.h"

#include <vector>

// The value stack of the stack machine. It starts with the capacity its
// creator gives and grows one entry at a time when that proves too small;
// popping or peeking at an empty stack is harmless (peek gives nullNode).
class NodeStack {
public:
    explicit NodeStack(int capacity = 0);

    void push(NodeRef node);
    void pop();
    NodeRef peek() const;
    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    int capacity() const { return m_capacity; }
    // The entry depth places below the top (0 is the top); nullNode past the
    // bottom.
    NodeRef peekAt(int depth) const;

private:
    std::vector<NodeRef> m_entries;
    int m_capacity;
};

#endif
