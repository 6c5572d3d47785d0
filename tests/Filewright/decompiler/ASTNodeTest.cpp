/*
 * Exercises the syntax tree nodes, the operator and block texts, the node stack and the counted
 * handles directly, without any bytecode. The tests share no state: each builds its own small
 * nodes, mostly name leaves from one helper, and checks numbers and strings that are written out
 * literally. A renumbered kind or a changed space in an operator text therefore fails here.
 */
#include "ASTBinary.h"
#include "ASTBlock.h"
#include "ASTCompare.h"
#include "ASTCondBlock.h"
#include "ASTContainerBlock.h"
#include "ASTIterBlock.h"
#include "ASTKeyword.h"
#include "ASTName.h"
#include "ASTSlice.h"
#include "ASTUnary.h"
#include "ASTWithBlock.h"
#include "NodeStack.h"

#include <gtest/gtest.h>

namespace {

NodeRef name(const char* text)
{
    return new ASTName(new PycString(text, 't'));
}

TEST(ASTNodes, KindsOfTheClasses)
{
    // An empty handle has kind 0, so a kind can be asked for without a null test first.
    EXPECT_EQ(nodeKind(nullNode), 0);
    EXPECT_EQ(nodeKind(new ASTBinary(name("a"), name("b"), ASTBinary::BIN_ADD)), 4);
    EXPECT_EQ(nodeKind(new ASTCompare(name("a"), name("b"), ASTCompare::CMP_LESS)), 5);
    EXPECT_EQ(nodeKind(new ASTSlice(ASTSlice::SLICE0, nullNode, nullNode)), 6);
    // The block classes all report 24; kind alone does not tell an if from a loop or a container.
    EXPECT_EQ(nodeKind(new ASTBlock(ASTBlock::BLK_ELSE)), 24);
    EXPECT_EQ(nodeKind(new ASTCondBlock(ASTBlock::BLK_IF, 3, name("x"), false)), 24);
    EXPECT_EQ(nodeKind(new ASTIterBlock(ASTBlock::BLK_FOR, 3, name("x"))), 24);
    EXPECT_EQ(nodeKind(new ASTContainerBlock(0, 12)), 24);
    EXPECT_EQ(nodeKind(new ASTWithBlock(3)), 24);
    EXPECT_EQ(nodeKind(new ASTNode(ASTNode::NODE_PASS)), 26);
}

TEST(ASTNodes, OperatorAndBlockTexts)
{
    // The comparison is held through a handle to its base class and must still give the
    // comparison's own text.
    PycHandle<ASTBinary> notIn(new ASTCompare(name("a"), name("b"), ASTCompare::CMP_NOT_IN));
    EXPECT_STREQ(notIn->operatorText(), " not in ");
    EXPECT_STREQ(ASTBinary(name("a"), name("b"), ASTBinary::BIN_ATTR).operatorText(), ".");
    EXPECT_STREQ(
        ASTBinary(name("a"), name("b"), ASTBinary::BIN_IP_FLOOR_DIVIDE).operatorText(), " //= ");
    EXPECT_STREQ(ASTBinary(name("a"), name("b"), ASTBinary::BIN_LOG_OR).operatorText(), " or ");
    EXPECT_STREQ(ASTUnary(name("a"), ASTUnary::UN_NOT).operatorText(), "not ");
    EXPECT_STREQ(ASTCompare(name("a"), name("b"), ASTCompare::CMP_EXCEPTION).operatorText(),
        "<EXCEPTION MATCH>");
    EXPECT_STREQ(keywordText(ASTKeyword::KW_BREAK), "break");
    EXPECT_STREQ(keywordText(ASTKeyword::KW_CONTINUE), "continue");
    // Indexed by block type number, so the order must match the enum. A new type needs its text at
    // the same position, because the loop runs up to BLK_TYPE_COUNT.
    const char* expected[] = { "", "if", "else", "elif", "try", "CONTAINER", "except", "finally",
        "while", "for", "with" };
    for (int type = 0; type < ASTBlock::BLK_TYPE_COUNT; ++type)
        EXPECT_STREQ(blockTypeText(type), expected[type]);
}

TEST(ASTNodes, BlocksKeepTheirStateAndStatements)
{
    // The finally offset comes first, then the except offset.
    ASTContainerBlock container(0, 12);
    EXPECT_EQ(container.blockType, ASTBlock::BLK_CONTAINER);
    EXPECT_EQ(container.finallyOffset, 0);
    EXPECT_EQ(container.exceptOffset, 12);
    EXPECT_EQ(container.initState(), 0);

    PycHandle<ASTIterBlock> loop(new ASTIterBlock(ASTBlock::BLK_FOR, 20, name("items")));
    EXPECT_EQ(loop->initState(), 0);
    loop->setTarget(name("item"));
    EXPECT_EQ(loop->initState(), 1);
    EXPECT_FALSE(loop->inComprehension);

    PycHandle<ASTWithBlock> with(new ASTWithBlock(30));
    // The "as" target alone leaves the block uninitialised; only the context expression sets the
    // state to 1.
    with->setAsTarget(name("f"));
    EXPECT_EQ(with->initState(), 0);
    with->setContextExpr(name("open"));
    EXPECT_EQ(with->initState(), 1);

    ASTBlock block(ASTBlock::BLK_ELSE);
    // Dropping from an empty block does nothing, and the count stays 0.
    block.dropLastStatement();
    EXPECT_EQ(block.statementCount(), 0);
    block.addStatement(name("a"));
    block.addStatement(name("b"));
    block.dropLastStatement();
    ASSERT_EQ(block.statementCount(), 1);
    EXPECT_STREQ(block.statements[0].cast<ASTName>()->text(), "a");
}

TEST(ASTNodes, NodeStackGrowsAndNeverFails)
{
    NodeStack stack(2);
    stack.push(name("a"));
    stack.push(name("b"));
    stack.push(name("c"));
    // The third push exceeds the initial capacity of 2 and grows it to exactly 3.
    EXPECT_EQ(stack.capacity(), 3);
    EXPECT_STREQ(stack.peek().cast<ASTName>()->text(), "c");
    // Copied while all three values are present, before the pops below.
    NodeStack copy = stack;
    stack.pop();
    stack.pop();
    EXPECT_STREQ(stack.peek().cast<ASTName>()->text(), "a");
    stack.pop();
    EXPECT_TRUE(stack.isEmpty());
    stack.pop();
    EXPECT_TRUE(stack.isEmpty());
    EXPECT_FALSE(stack.peek());
    // The copy is a stack of its own.
    EXPECT_EQ(copy.size(), 3);
    // Depth counts from the top: 0 is c, 2 is a, and 3 lies past the bottom, which gives an empty
    // handle.
    EXPECT_STREQ(copy.peekAt(2).cast<ASTName>()->text(), "a");
    EXPECT_FALSE(copy.peekAt(3));
}

TEST(ASTNodes, HandlesCountReferences)
{
    PycHandle<ASTName> node(new ASTName(new PycString("x", 't')));
    EXPECT_EQ(node->refCount, 1);
    {
        NodeRef copy = node;
        EXPECT_EQ(node->refCount, 2);
        NodeRef other;
        other = copy;
        other = other; // self-assignment keeps the node
        // Three handles share the node here: node, copy and other. Leaving the scope releases two,
        // so the count returns to 1.
        EXPECT_EQ(node->refCount, 3);
    }
    EXPECT_EQ(node->refCount, 1);
    // A handle of the wrong class converts to an empty one.
    NodeRef generic = node;
    EXPECT_FALSE(generic.cast<ASTBlock>());
    EXPECT_TRUE(generic.cast<ASTName>());
}

} // namespace
