#ifndef ASTBLOCK_H
#define ASTBLOCK_H

#include "ASTNode.h"

#include <vector>

// A block of statements with the bytecode offset at which it ends: the main
// block of a code object, or a part of a compound statement. The stack
// machine opens and closes blocks as it meets jumps and block instructions.
class ASTBlock : public ASTNode {
public:
    enum BlockType {
        BLK_MAIN = 0,
        BLK_IF,
        BLK_ELSE,
        BLK_ELIF,
        BLK_TRY,
        BLK_CONTAINER,
        BLK_EXCEPT,
        BLK_FINALLY,
        BLK_WHILE,
        BLK_FOR,
        BLK_WITH,
        BLK_TYPE_COUNT
    };

    ASTBlock(int blockType, int endOffset = 0, int initState = 0)
        : ASTNode(NODE_BLOCK)
        , blockType(blockType)
        , endOffset(endOffset)
        , m_initState(initState)
    {
    }

    // 0 until the block has seen its opening part; the stack machine also
    // keeps values of its own here.
    virtual int initState() const { return m_initState; }
    virtual void setInitState(int state) { m_initState = state; }
    virtual void markInitialised() { m_initState = 1; }

    void addStatement(NodeRef statement) { statements.push_back(std::move(statement)); }
    void dropLastStatement()
    {
        if (!statements.empty())
            statements.pop_back();
    }
    int statementCount() const { return int(statements.size()); }
    bool empty() const { return statements.empty(); }

    int blockType;
    int endOffset;
    std::vector<NodeRef> statements;
    // For a loop: where the loop statement (with its else clause) ends.
    int loopEnd = 0;
    // For an else block: the statement it belongs to (BLK_IF, BLK_TRY or
    // BLK_WHILE for a loop); only the else of an if can turn into an elif.
    int owner = -1;
    // The block's test jumps back to the start of the loop around it, so
    // where its body ends is only known when a later jump shows it.
    bool uncertainEnd = false;

private:
    int m_initState;
};

// The keyword that opens a block of a type ("" for the main block).
const char* blockTypeText(int blockType);

#endif
