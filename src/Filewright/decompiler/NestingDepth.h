#ifndef NESTINGDEPTH_H
#define NESTINGDEPTH_H

// One more level of a recursion over what a file holds, counted in depth
// for as long as the guard lives: the count stays right however the level
// ends, an exception included, so that the recursion can be bounded.
class NestingDepth {
public:
    explicit NestingDepth(int& depth)
        : m_depth(++depth)
    {
    }
    ~NestingDepth() { --m_depth; }
    NestingDepth(const NestingDepth&) = delete;
    NestingDepth& operator=(const NestingDepth&) = delete;

private:
    int& m_depth;
};

#endif
