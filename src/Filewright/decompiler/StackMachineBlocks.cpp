#include "StackMachine.h"

#include "ASTComprehension.h"
#include "ASTCondBlock.h"
#include "ASTContainerBlock.h"
#include "ASTIterBlock.h"
#include "ASTList.h"
#include "PycOpcodes.h"

using namespace Pyc;

void StackMachine::handleSetupLoop(int index)
{
    LoopInfo loop;
    loop.end = m_pos + at(index).operand;
    // The loop's own POP_BLOCK closes the blocks opened after it; the
    // instruction before it is the back edge.
    int depth = 0;
    for (int i = index + 1; i < count() && at(i).offset < loop.end; ++i) {
        int opcode = at(i).opcode;
        if (opcode == SETUP_LOOP || opcode == SETUP_EXCEPT || opcode == SETUP_FINALLY
            || opcode == SETUP_WITH) {
            ++depth;
        } else if (opcode == POP_BLOCK) {
            if (depth == 0) {
                loop.popBlock = at(i).offset;
                if (i > 0 && at(i - 1).opcode == JUMP_ABSOLUTE) {
                    loop.backEdge = at(i - 1).offset;
                    loop.start = targetOf(at(i - 1));
                }
                break;
            }
            --depth;
        }
    }
    m_loops.push_back(loop);
    // State 3: the loop's test has not been seen yet (a while 1: loop never
    // has one).
    BlockRef block(new ASTCondBlock(ASTBlock::BLK_WHILE, loop.end, nullNode, false));
    block->setInitState(3);
    block->loopEnd = loop.end;
    openBlock(block);
}

bool StackMachine::takeListComprehension(int forIndex, NodeRef iterable)
{
    int endIndex = 0;
    NodeRef comprehension = readComprehension(forIndex, iterable, ASTComprehension::LIST, endIndex);
    if (!comprehension)
        return false;
    // The comprehension takes the place of the empty list it fills.
    pop();
    push(comprehension);
    m_nextIndex = endIndex;
    return true;
}

void StackMachine::handleForIter(int index)
{
    NodeRef iterable = pop();
    BlockRef top = m_curBlock;
    // Only the header that SETUP_LOOP opened turns into a for loop.
    bool header = top->blockType == ASTBlock::BLK_WHILE && top->empty()
        && (top->initState() == 3 || at(index).opcode == FOR_LOOP);
    if (header && at(index).opcode == FOR_ITER) {
        // for x in [y for y in z], while all([y for y in z]): the
        // comprehension comes first, and the loop's header stays open for
        // the loop's own FOR_ITER or test.
        auto list = m_stack.peek().cast<ASTList>();
        if (list && list->kind == ASTNode::NODE_LIST_DISPLAY && list->items.empty()
            && takeListComprehension(index, iterable))
            return;
    }
    if (!header) {
        // A list comprehension (its loop has no SETUP_LOOP).
        auto list = m_stack.peek().cast<ASTList>();
        if (list && list->items.empty() && at(index).opcode == FOR_ITER
            && takeListComprehension(index, iterable))
            return;
    }
    bool comprehension = true;
    int end = top->endOffset;
    int loopEnd = top->loopEnd;
    if (header) {
        removeBlock();
        comprehension = false;
    }
    PycHandle<ASTIterBlock> loop(new ASTIterBlock(ASTBlock::BLK_FOR, end, iterable));
    loop->inComprehension = comprehension;
    loop->loopEnd = loopEnd;
    openBlock(loop);
    push(nullNode);
}

void StackMachine::handlePopBlock(int index)
{
    // Else clauses that end here fall through to the POP_BLOCK of the
    // block around them (a try inside a try, a loop's else inside a try);
    // the else of a try with a finally part stays for it.
    for (;;) {
        BlockRef block = m_curBlock;
        if (block->blockType != ASTBlock::BLK_ELSE || block->endOffset > at(index).offset
            || block->endOffset == 0)
            break;
        BlockRef parent = m_blocks.size() >= 2 ? m_blocks[m_blocks.size() - 2] : BlockRef();
        auto container = parent.cast<ASTContainerBlock>();
        if (block->owner == ASTBlock::BLK_TRY && container && container->finallyOffset)
            break;
        dropStack();
        closeBlock();
        if (container && container->finallyOffset == 0 && block->owner == ASTBlock::BLK_TRY)
            closeBlock();
    }
    const int type = m_curBlock->blockType;
    if (type == ASTBlock::BLK_CONTAINER || type == ASTBlock::BLK_FINALLY
        || type == ASTBlock::BLK_WITH)
        return;
    // The back jump of a loop reads as a continue at the end of its body;
    // a break or continue at the end of any other block is the program's.
    if ((type == ASTBlock::BLK_FOR || type == ASTBlock::BLK_WHILE)
        && !m_curBlock->statements.empty()
        && nodeKind(m_curBlock->statements.back()) == ASTNode::NODE_KEYWORD)
        m_curBlock->dropLastStatement();
    if (type == ASTBlock::BLK_IF || type == ASTBlock::BLK_ELIF || type == ASTBlock::BLK_ELSE
        || type == ASTBlock::BLK_TRY || type == ASTBlock::BLK_EXCEPT)
        restoreStack();

    BlockRef block = removeBlock();
    if (!block)
        return;
    if (!(block->blockType == ASTBlock::BLK_ELSE && block->empty()))
        append(block);

    // The POP_BLOCK of a loop: its else clause runs up to the loop's end.
    if (!m_loops.empty() && m_loops.back().popBlock == at(index).offset) {
        LoopInfo loop = m_loops.back();
        m_loops.pop_back();
        if (loop.end > m_pos) {
            saveStack();
            BlockRef elseBlock(new ASTBlock(ASTBlock::BLK_ELSE, loop.end, 0));
            elseBlock->owner = ASTBlock::BLK_WHILE;
            elseBlock->markInitialised();
            openBlock(elseBlock);
        }
    } else if (block->blockType == ASTBlock::BLK_FOR && block->endOffset > m_pos) {
        saveStack();
        BlockRef elseBlock(new ASTBlock(ASTBlock::BLK_ELSE, block->endOffset, 0));
        elseBlock->owner = ASTBlock::BLK_WHILE;
        elseBlock->markInitialised();
        openBlock(elseBlock);
    }

    if (m_curBlock->blockType == ASTBlock::BLK_TRY && block->blockType != ASTBlock::BLK_FOR
        && block->blockType != ASTBlock::BLK_WHILE) {
        restoreStack();
        BlockRef tryBlock = removeBlock();
        if (tryBlock)
            append(tryBlock);
        block = tryBlock;
    }

    if (auto container = m_curBlock.cast<ASTContainerBlock>()) {
        int closedType = block ? block->blockType : -1;
        if (closedType == ASTBlock::BLK_ELSE && container->finallyOffset == 0) {
            closeBlock();
        } else if ((closedType == ASTBlock::BLK_ELSE && container->finallyOffset)
            || (closedType == ASTBlock::BLK_TRY && container->exceptOffset == 0)) {
            saveStack();
            openBlock(new ASTBlock(ASTBlock::BLK_FINALLY, 0, 1));
        }
    }

    if (m_curBlock->blockType == ASTBlock::BLK_FOR && m_curBlock->endOffset == m_pos)
        closeBlock();
}

bool StackMachine::exceptPartEndsAt(int handlers, int finallyOffset) const
{
    // try/except/finally: the try body jumps past the handlers to its else
    // clause or to the POP_BLOCK that ends the finally's guard; the
    // handlers (and an else clause) go on there too.
    int handlerIndex = indexOf(handlers);
    int guardEnd = indexOf(finallyOffset) - 2;
    if (handlerIndex < 1 || guardEnd < handlerIndex || opcodeAt(guardEnd) != POP_BLOCK)
        return true;
    const Instruction& jump = at(handlerIndex - 1);
    if (jump.opcode != JUMP_FORWARD)
        return true;
    int end = at(guardEnd).offset;
    int after = targetOf(jump);
    if (after == end)
        return true;
    // Handlers that all return or raise leave it open; both readings give
    // the same code, and the nested one needs no else clause.
    bool joins = false;
    int exit = handlersExit(handlers, after, joins);
    return !joins && exit == end;
}

int StackMachine::handlersExit(int from, int end, bool& joins) const
{
    int exit = -1;
    for (int i = indexOf(from); i >= 0 && i < count() && at(i).offset < end; ++i) {
        int opcode = at(i).opcode;
        if (opcode != JUMP_FORWARD && opcode != JUMP_ABSOLUTE)
            continue;
        int target = targetOf(at(i));
        if (target == end)
            joins = true;
        else if (target > end && (exit < 0 || target < exit))
            exit = target;
    }
    return exit;
}

void StackMachine::handleEndFinally()
{
    bool finallyClosed = false;
    const int type = m_curBlock->blockType;
    if (type == ASTBlock::BLK_FINALLY) {
        restoreStack();
        closeBlock();
        finallyClosed = true;
    } else if (type == ASTBlock::BLK_EXCEPT) {
        BlockRef handler = removeBlock();
        if (handler && !handler->empty())
            append(handler);
        // The handlers jump past the else clause of the try statement.
        auto container = m_curBlock.cast<ASTContainerBlock>();
        // The try body jumps right past the handlers to its else clause;
        // the handlers jump past that. A finally part needs the (maybe
        // empty) else block to know where the handlers end.
        bool hasElse = handler
            && ((container && container->endOffset == m_pos && handler->endOffset > m_pos)
                || (container && container->finallyOffset));
        int elseEnd = handler ? handler->endOffset : 0;
        // Handlers that return or raise do not jump past the else clause;
        // one of the others does. When none of them does, the clause still
        // shows where it holds the rest of the code up to a final return:
        // the compiler adds its "return None" after a try statement, never
        // after a plain return.
        if (handler && !hasElse && container && container->endOffset == m_pos
            && container->finallyOffset == 0 && opcodeAt(m_nextIndex) != JUMP_FORWARD
            && opcodeAt(m_nextIndex) != JUMP_ABSOLUTE) {
            bool joins = false;
            int exit = handlersExit(container->exceptOffset, m_pos, joins);
            if (!joins && exit > m_pos) {
                hasElse = true;
                elseEnd = exit;
            } else if (!joins) {
                int dead = deadCodeAfter(m_pos);
                if (dead > m_pos) {
                    hasElse = true;
                    elseEnd = dead;
                }
            }
        }
        if (hasElse) {
            BlockRef elseBlock(new ASTBlock(ASTBlock::BLK_ELSE, elseEnd, 0));
            elseBlock->markInitialised();
            elseBlock->owner = ASTBlock::BLK_TRY;
            openBlock(elseBlock);
        } else {
            restoreStack();
        }
    }
    if (auto container = m_curBlock.cast<ASTContainerBlock>()) {
        if (container->finallyOffset == 0 || finallyClosed)
            closeBlock();
    }
}

void StackMachine::consumeBareExceptHeader()
{
    // except: drops the three exception values the interpreter pushed.
    int i = m_nextIndex;
    if (opcodeAt(i) == POP_TOP && opcodeAt(i + 1) == POP_TOP && opcodeAt(i + 2) == POP_TOP)
        m_nextIndex = i + 3;
}
