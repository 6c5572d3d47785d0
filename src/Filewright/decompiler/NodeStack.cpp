/*
 * Backs the stack with a vector whose last element is the top, keeping a nominal capacity beside
 * it that grows on demand and never shrinks.
 */
#include "NodeStack.h"

NodeStack::NodeStack(int capacity)
    : m_capacity(capacity > 0 ? capacity : 0)
{
    // The stack size of a hostile file is not trusted for a reservation.
    m_entries.reserve(size_t(m_capacity < 256 ? m_capacity : 256));
}

void NodeStack::push(NodeRef node)
{
    // A full stack raises its capacity by one, so size() never exceeds capacity().
    if (int(m_entries.size()) == m_capacity)
        ++m_capacity;
    m_entries.push_back(std::move(node));
}

void NodeStack::pop()
{
    if (!m_entries.empty())
        m_entries.pop_back();
}

NodeRef NodeStack::peek() const
{
    return m_entries.empty() ? nullNode : m_entries.back();
}

NodeRef NodeStack::peekAt(int depth) const
{
    if (depth < 0 || depth >= int(m_entries.size()))
        return nullNode;
    // With three entries, depth 1 gives index 3 - 1 - 1 = 1, the middle one.
    return m_entries[m_entries.size() - 1 - size_t(depth)];
}
