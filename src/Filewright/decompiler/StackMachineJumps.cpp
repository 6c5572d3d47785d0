#include "StackMachine.h"

#include "ASTBinary.h"
#include "ASTCompare.h"
#include "ASTComprehension.h"
#include "ASTCondBlock.h"
#include "ASTContainerBlock.h"
#include "ASTIterBlock.h"
#include "ASTKeyword.h"
#include "ASTObject.h"
#include "ASTUnary.h"
#include "PycInt.h"
#include "PycOpcodes.h"

using namespace Pyc;

// Splits "a and b" into the tests of an if and of the if inside its body.
// A lone "not x" is never the whole test of the inner if, since the
// compiler then jumps on true instead; such a term joins the one before.
void StackMachine::splitAnd(const PycHandle<ASTBinary>& both, NodeRef& outer, NodeRef& inner)
{
    outer = both->left;
    inner = both->right;
    for (;;) {
        auto negation = inner.cast<ASTUnary>();
        auto chain = outer.cast<ASTBinary>();
        if (!negation || negation->kind != ASTNode::NODE_UNARY || negation->op != ASTUnary::UN_NOT
            || !chain || chain->kind != ASTNode::NODE_BINARY || chain->op != ASTBinary::BIN_LOG_AND)
            return;
        inner = new ASTBinary(chain->right, inner, ASTBinary::BIN_LOG_AND);
        outer = chain->left;
    }
}

void StackMachine::nestLastTest(
    const PycHandle<ASTCondBlock>& cond, const PycHandle<ASTBinary>& both)
{
    // if a and b: body becomes if a: (if b: body), keeping the body's state.
    NodeRef outerTest;
    NodeRef innerTest;
    splitAnd(both, outerTest, innerTest);
    PycHandle<ASTCondBlock> inner(
        new ASTCondBlock(ASTBlock::BLK_IF, cond->endOffset, innerTest, false));
    inner->statements = cond->statements;
    inner->setInitState(cond->initState());
    cond->statements = { inner };
    cond->condition = outerTest;
}

void StackMachine::handleConditionalJump(int index)
{
    if (tryValueExpression(index))
        return;
    const Instruction& jump = at(index);
    const int opcode = jump.opcode;

    NodeRef condition = m_stack.peek();
    int popped = 0;
    bool negated = false;
    int end = targetOf(jump);
    int testTarget = end;
    bool merged = false;
    if (isPopJump(opcode)) {
        m_stack.pop();
        popped = 2;
        // An assert's test reads with its jumps' sense the other way round:
        // it jumps past the raise when the test holds.
        Condition asserted;
        if (readCondition(index, condition, asserted, true)) {
            int body = asserted.lastJump + 1;
            if (opcodeAt(body) == LOAD_GLOBAL
                && nameIs(m_code->nameEntry(at(body).operand), "AssertionError")) {
                int nextIndex = m_nextIndex;
                int pos = m_pos;
                m_nextIndex = body;
                m_pos = at(asserted.lastJump).next;
                if (tryAssert(asserted))
                    return;
                m_nextIndex = nextIndex;
                m_pos = pos;
            }
        }
        Condition read;
        if (readCondition(index, condition, read, false)) {
            m_nextIndex = read.lastJump + 1;
            m_pos = at(read.lastJump).next;
            condition = read.node;
            end = read.elseTarget;
            testTarget = targetOf(at(read.lastJump));
            merged = true;
            if (tryAssert(read))
                return;
        }
    }
    saveStack();
    if (isOrPopJump(opcode)) {
        m_stack.pop();
        popped = 1;
    }
    if (!merged)
        negated = jumpsOnTrue(opcode);

    // A test that goes back to the start of the loop around it ends where
    // the loop's body ends.
    const LoopInfo* loop = innermostLoop();
    bool uncertainEnd = false;
    if (end <= jump.offset && loop && end == loop->start && loop->backEdge >= 0) {
        end = loop->backEdge;
        uncertainEnd = true;
    }

    BlockRef block;
    auto compare = condition.cast<ASTCompare>();
    const int type = m_curBlock->blockType;
    if (compare && compare->kind == ASTNode::NODE_COMPARE
        && compare->op == ASTCompare::CMP_EXCEPTION) {
        auto handler = m_curBlock.cast<ASTCondBlock>();
        if (type == ASTBlock::BLK_EXCEPT && handler && !handler->condition) {
            removeBlock();
            dropStack();
        } else if (type == ASTBlock::BLK_EXCEPT && handler && handler->endOffset <= jump.offset) {
            // The handler before ended without a jump (with a return).
            BlockRef done = removeBlock();
            dropStack();
            if (done && !done->empty())
                append(done);
        }
        PycHandle<ASTCondBlock> except(
            new ASTCondBlock(ASTBlock::BLK_EXCEPT, end, compare->right, false));
        // The handler drops the exception, binds or drops its value, drops
        // the traceback.
        int i = m_nextIndex;
        const int poppedBefore = popped;
        if (popped == 0 && opcodeAt(i) == POP_TOP && opcodeAt(i + 1) == POP_TOP) {
            // Older versions drop the test's result first.
            ++i;
            popped = 2;
        }
        if (popped == 2 && opcodeAt(i) == POP_TOP) {
            int k = i + 1;
            NodeRef target;
            if (opcodeAt(k) == POP_TOP) {
                ++k;
            } else {
                try {
                    target = readStoreTarget(k);
                } catch (const NotAnExpression&) {
                    k = -1;
                }
            }
            if (k > 0 && opcodeAt(k) == POP_TOP) {
                except->exceptTarget = target;
                m_nextIndex = k + 1;
                except->markInitialised();
                popped = 0;
            } else {
                popped = poppedBefore;
            }
        }
        block = except;
    } else if (type == ASTBlock::BLK_ELSE && m_curBlock->empty()
        && m_curBlock->owner == ASTBlock::BLK_IF && endsElse(end, m_curBlock->endOffset)) {
        removeBlock();
        restoreStack();
        block = new ASTCondBlock(ASTBlock::BLK_ELIF, end, condition, negated);
    } else if (type == ASTBlock::BLK_WHILE && m_curBlock->empty()
        && (m_curBlock->initState() == 3 || m_curBlock->initState() == 0)
        && (!loop || loop->popBlock < 0 || end == loop->popBlock || !merged)) {
        int loopEnd = m_curBlock->loopEnd;
        removeBlock();
        dropStack();
        block = new ASTCondBlock(ASTBlock::BLK_WHILE, end, condition, negated);
        block->loopEnd = loopEnd;
    } else if (!merged
        && (type == ASTBlock::BLK_IF || type == ASTBlock::BLK_ELIF || type == ASTBlock::BLK_WHILE)
        && m_curBlock->empty() && m_curBlock->endOffset <= end) {
        // Older compilers: a second test on an empty block chains the tests.
        auto old = m_curBlock.cast<ASTCondBlock>();
        removeBlock();
        if (type == ASTBlock::BLK_WHILE) {
            dropStack();
        } else if (m_history.size() >= 2) {
            m_historyEntries -= size_t((m_history.end() - 2)->size());
            m_history.erase(m_history.end() - 2);
        } else {
            broken(nullptr);
        }
        int op = (old->endOffset == end || (old->endOffset == m_startPos && !old->negated))
            ? ASTBinary::BIN_LOG_AND
            : ASTBinary::BIN_LOG_OR;
        block = new ASTCondBlock(type, end, new ASTBinary(old->condition, condition, op), negated);
        block->loopEnd = old->loopEnd;
    } else {
        block = new ASTCondBlock(ASTBlock::BLK_IF, end, condition, negated);
    }
    if (popped)
        block->setInitState(popped);
    block->uncertainEnd = uncertainEnd;
    if (auto test = block.cast<ASTCondBlock>())
        test->testTarget = testTarget;
    openBlock(block);
}

void StackMachine::closeUncertainIf()
{
    // if x: ... inside a loop, whose test jumps back to the loop: its body
    // ended at the first of the continues that close it (that one was the
    // if's own jump to the loop); the others follow the if statement.
    for (;;) {
        int type = m_curBlock->blockType;
        if ((type != ASTBlock::BLK_IF && type != ASTBlock::BLK_ELIF) || !m_curBlock->uncertainEnd
            || m_curBlock->empty()
            || nodeKind(m_curBlock->statements.back()) != ASTNode::NODE_KEYWORD
            || m_curBlock->statements.back().cast<ASTKeyword>()->word != ASTKeyword::KW_CONTINUE)
            return;
        int trailing = 0;
        while (!m_curBlock->empty()
            && nodeKind(m_curBlock->statements.back()) == ASTNode::NODE_KEYWORD
            && m_curBlock->statements.back().cast<ASTKeyword>()->word == ASTKeyword::KW_CONTINUE) {
            m_curBlock->dropLastStatement();
            ++trailing;
        }
        dropStack();
        closeBlock();
        for (int i = 1; i < trailing; ++i)
            append(new ASTKeyword(ASTKeyword::KW_CONTINUE));
    }
}

void StackMachine::handleJumpAbsolute(int index)
{
    const Instruction& in = at(index);
    int target = in.operand;
    if (target < m_pos) {
        auto loopBlock = m_curBlock.cast<ASTIterBlock>();
        if (loopBlock && loopBlock->blockType == ASTBlock::BLK_FOR && loopBlock->inComprehension) {
            if (auto comprehension = m_stack.peek().cast<ASTComprehension>())
                comprehension->addGenerator(loopBlock);
            removeBlock();
            return;
        }
        // if a: (if b: return x) / else: ... : the jump after the return,
        // which nothing reaches now, ends the body of the outer if, whose
        // else part starts right after it; the inner if is over.
        if (index > 0 && at(index - 1).opcode == RETURN_VALUE && !m_isTarget[size_t(in.offset)]
            && m_blocks.size() > 2) {
            int type = m_curBlock->blockType;
            const BlockRef& parent = m_blocks[m_blocks.size() - 2];
            if ((type == ASTBlock::BLK_IF || type == ASTBlock::BLK_ELIF)
                && (parent->blockType == ASTBlock::BLK_IF
                    || parent->blockType == ASTBlock::BLK_ELIF)
                && parent->endOffset == m_pos && m_curBlock->endOffset != m_pos) {
                dropStack();
                closeBlock();
                handleJumpAbsolute(index);
                return;
            }
        }
        // The compiler points a jump to the end of a loop body straight at
        // the loop's start: at the end of an if or else body, a try body or
        // a handler such a jump means "go on after this statement".
        const LoopInfo* loop = innermostLoop();
        if (loop && in.offset == loop->backEdge) {
            // The loop's own back edge: the if and else bodies that end
            // here are over.
            for (;;) {
                int type = m_curBlock->blockType;
                if ((type != ASTBlock::BLK_IF && type != ASTBlock::BLK_ELIF
                        && type != ASTBlock::BLK_ELSE)
                    || m_curBlock->endOffset > in.offset || m_curBlock->endOffset == 0)
                    break;
                dropStack();
                closeBlock();
            }
        }
        if (loop && target == loop->start && in.offset != loop->backEdge && loop->backEdge >= 0) {
            // if not a: (if b: pass / else: ...) at the end of the loop
            // body: this is the end jump of the outer if; the pass jumped
            // past it, to the loop's back edge.
            if (m_pos == loop->backEdge) {
                bool joined = false;
                for (int k = 0; k < index && !joined; ++k) {
                    int opcode = at(k).opcode;
                    joined = (opcode == JUMP_FORWARD || opcode == JUMP_ABSOLUTE)
                        && targetOf(at(k)) == m_pos;
                }
                int first = joined ? mergedOrStart() : -1;
                if (first >= 0) {
                    nestMergedOr(first);
                    return;
                }
            }
            if (splitMergedIf(index))
                return;
            int type = m_curBlock->blockType;
            // An if whose test jumps back to the loop: the jump that ends
            // its body goes there too, and what follows it is reached by no
            // jump (the compiler sent the test past it), so it comes after
            // the if statement. (A statement with a body of its own at the
            // end of the if took that jump as its own end; continues that
            // pile up are sorted out where the jumps end.)
            // A body of pass ends the same way when another jump to the loop
            // follows (a continue after the if, or the end jump of an if
            // around it); reading it as "continue" instead would swallow
            // the code up to the loop's end.
            int last = m_curBlock->empty() ? -1 : nodeKind(m_curBlock->statements.back());
            bool passBody
                = last < 0 && index + 1 < count() && finalTarget(index + 1) == loop->start;
            if ((type == ASTBlock::BLK_IF || type == ASTBlock::BLK_ELIF) && m_curBlock->uncertainEnd
                && index + 1 < count() && !m_isTarget[size_t(m_pos)] && (last >= 0 || passBody)
                && last != ASTNode::NODE_BLOCK && last != ASTNode::NODE_KEYWORD) {
                int next = opcodeAt(index + 1);
                if (next == JUMP_ABSOLUTE || next == JUMP_FORWARD) {
                    dropStack();
                    closeBlock();
                    // After a return the compiler dropped the if's own end
                    // jump: this one is a continue after the if.
                    if (at(index - 1).opcode == RETURN_VALUE)
                        append(new ASTKeyword(ASTKeyword::KW_CONTINUE));
                    return;
                }
            }
            // if ...: ... else: ...; continue: the jump is the else body's
            // last statement when the if statement ends right after it,
            // where the ends of its other bodies jump to.
            // (An empty else that nothing jumps into holds only this jump.)
            if (type == ASTBlock::BLK_ELSE && m_curBlock->owner == ASTBlock::BLK_IF
                && m_curBlock->empty() && !m_isTarget[size_t(in.offset)]) {
                append(new ASTKeyword(ASTKeyword::KW_CONTINUE));
                return;
            }
            if (type == ASTBlock::BLK_ELSE && m_curBlock->owner == ASTBlock::BLK_IF
                && !m_curBlock->empty() && m_pos == m_curBlock->endOffset) {
                bool joined = false;
                for (int k = 0; k < index && !joined; ++k) {
                    int opcode = at(k).opcode;
                    joined = (opcode == JUMP_FORWARD || opcode == JUMP_ABSOLUTE)
                        && targetOf(at(k)) == m_pos;
                }
                if (joined) {
                    append(new ASTKeyword(ASTKeyword::KW_CONTINUE));
                    return;
                }
            }
            // for ...: ... else: continue: a loop's else clause ends where
            // its SETUP_LOOP says; the jump of a statement around the loop
            // would come after that.
            if (type == ASTBlock::BLK_ELSE && m_curBlock->owner == ASTBlock::BLK_WHILE
                && m_pos == m_curBlock->endOffset) {
                int after = opcodeAt(indexOf(m_pos));
                if (after != JUMP_FORWARD && after != JUMP_ABSOLUTE) {
                    append(new ASTKeyword(ASTKeyword::KW_CONTINUE));
                    return;
                }
            }
            bool endsBlock = m_pos == m_curBlock->endOffset
                && (type == ASTBlock::BLK_IF || type == ASTBlock::BLK_ELIF
                    || type == ASTBlock::BLK_EXCEPT || type == ASTBlock::BLK_ELSE);
            bool endsHandler = type == ASTBlock::BLK_EXCEPT
                && (opcodeAt(index + 1) == END_FINALLY || opcodeAt(index + 1) == DUP_TOP
                    || opcodeAt(index + 1) == POP_TOP);
            if (type == ASTBlock::BLK_CONTAINER || endsBlock || endsHandler) {
                handleJumpForwardTo(loop->backEdge, loop->backEdge == m_pos);
                return;
            }
        }
        int nextIndex = index + 1;
        bool forwardNext
            = (opcodeAt(nextIndex) == JUMP_FORWARD || opcodeAt(nextIndex) == JUMP_ABSOLUTE)
            && targetOf(at(nextIndex)) > at(nextIndex).offset;
        bool loopElse = m_curBlock->owner == ASTBlock::BLK_WHILE;
        if (m_curBlock->blockType == ASTBlock::BLK_ELSE
            && ((!loopElse && m_curBlock->empty() && !m_isTarget[size_t(in.offset)])
                || ((loopElse || !m_curBlock->empty()) && forwardNext
                    && m_pos < m_curBlock->endOffset))) {
            // else: continue: the if's test was sent straight to the loop,
            // past this jump, which nothing else reaches; or the jump ends
            // an else body (of an if or a loop) that goes on with the
            // forward jump ending the statement around it.
            append(new ASTKeyword(ASTKeyword::KW_CONTINUE));
            return;
        }
        if (m_curBlock->blockType == ASTBlock::BLK_ELSE) {
            restoreStack();
            closeBlock();
            auto container = m_curBlock.cast<ASTContainerBlock>();
            if (container && container->finallyOffset == 0)
                closeBlock();
            return;
        }
        append(new ASTKeyword(ASTKeyword::KW_CONTINUE));
        return;
    }
    // A forward JUMP_ABSOLUTE is a JUMP_FORWARD that the compiler pointed
    // at the target of the jump it led to.
    handleJumpForwardTo(target, target == m_pos);
}

bool StackMachine::splitMergedIf(int index)
{
    // if a: (if b: body) with no else parts: the tests were merged into
    // "a and b", but the inner if ends with a jump of its own to where the
    // outer one's jump (right after it) goes.
    int type = m_curBlock->blockType;
    if (type != ASTBlock::BLK_IF && type != ASTBlock::BLK_ELIF)
        return false;
    int next = index + 1;
    int nextOpcode = opcodeAt(next);
    if (nextOpcode != JUMP_FORWARD && nextOpcode != JUMP_ABSOLUTE)
        return false;
    if (finalTarget(next) != finalTarget(index) || m_curBlock->endOffset != at(next).next)
        return false;
    // Each if statement ending here leaves one end jump: the merged test
    // needs one more than its own and those of the ifs around it.
    if (keptEndJumps(index) <= ifsEndingAt(finalTarget(index), 1) + 1)
        return false;
    auto cond = m_curBlock.cast<ASTCondBlock>();
    auto both = cond ? cond->condition.cast<ASTBinary>() : PycHandle<ASTBinary>();
    if (!both || both->kind != ASTNode::NODE_BINARY || both->op != ASTBinary::BIN_LOG_AND
        || cond->negated)
        return false;
    // At the end of a loop body the test of an inner if goes to the end
    // jump of the outer one; when all terms go to the loop's start, the
    // second jump is a continue that ends the body.
    const LoopInfo* loop = innermostLoop();
    if (loop && cond->testTarget == loop->start && finalTarget(index) == loop->start)
        return false;
    // An enclosing if whose body ends here owns the second jump.
    if (m_blocks.size() >= 2) {
        const BlockRef& parent = m_blocks[m_blocks.size() - 2];
        if ((parent->blockType == ASTBlock::BLK_IF || parent->blockType == ASTBlock::BLK_ELIF)
            && destination(parent->endOffset) == destination(m_curBlock->endOffset))
            return false;
    }
    nestLastTest(cond, both);
    return true;
}

void StackMachine::handleJumpForwardTo(int target, bool toNext)
{
    if (auto container = m_curBlock.cast<ASTContainerBlock>()) {
        if (container->exceptOffset) {
            saveStack();
            container->endOffset = target;
            BlockRef handler(new ASTCondBlock(ASTBlock::BLK_EXCEPT, target, nullNode, false));
            handler->markInitialised();
            openBlock(handler);
            consumeBareExceptHeader();
        }
        return;
    }
    int type = m_curBlock->blockType;
    if (m_file.majorVersion == 1
        && ((type == ASTBlock::BLK_WHILE && m_curBlock->initState() == 0)
            || (type == ASTBlock::BLK_IF && m_curBlock->empty()))) {
        push(new ASTObject(new PycInt(1)));
        return;
    }
    if (!toNext && splitMergedIf(m_index))
        return;
    // A jump to the next instruction inside an else part that goes on past
    // it changes nothing: it is the end jump of an if statement whose test
    // was read together with the one inside it, which is over already.
    if (toNext && m_curBlock->blockType == ASTBlock::BLK_ELSE && m_curBlock->endOffset > m_pos) {
        int first = mergedOrStart();
        if (first >= 0)
            nestMergedOr(first);
        return;
    }
    const BlockRef closing = m_curBlock;
    const size_t depth = m_blocks.size();
    jumpWalk(true, toNext, target);
    // if a and b: ... if c: return x: after the return the compiler dropped
    // the end jump of the if that returned, so this one and the next end
    // two ifs: the test of the one around is the tests of two.
    if (!toNext && m_index > 0 && at(m_index - 1).opcode == RETURN_VALUE
        && m_blocks.size() + 1 == depth
        && (closing->blockType == ASTBlock::BLK_IF || closing->blockType == ASTBlock::BLK_ELIF)
        && !closing->empty() && nodeKind(closing->statements.back()) == ASTNode::NODE_RETURN)
        splitMergedIf(m_index);
    // A jump past the handler ends it there; the jump to the next
    // instruction that ends an if inside the handler does not.
    if (m_curBlock->blockType == ASTBlock::BLK_EXCEPT && !toNext)
        m_curBlock->endOffset = target;
}

int StackMachine::mergedOrStart() const
{
    // if not a: (if b: pass / else: ...) reads as if a or b: pass / else:
    // ..., since the compiler sends the jump of a on to where the pass
    // goes; only the end jump of the outer if, which comes right after the
    // statement, tells them apart. The statement is the if, elif and else
    // blocks that end the current block's statements.
    const auto& statements = m_curBlock->statements;
    size_t first = statements.size();
    auto last = first > 0 ? statements.back().cast<ASTBlock>() : BlockRef();
    if (!last || last->kind != ASTNode::NODE_BLOCK || last->blockType != ASTBlock::BLK_ELSE
        || last->endOffset != m_pos)
        return -1;
    --first;
    while (first > 0) {
        auto block = statements[first - 1].cast<ASTBlock>();
        if (!block || block->kind != ASTNode::NODE_BLOCK)
            return -1;
        --first;
        if (block->blockType == ASTBlock::BLK_IF)
            break;
        if (block->blockType != ASTBlock::BLK_ELIF)
            return -1;
    }
    if (first == statements.size())
        return -1;
    auto test = statements[first].cast<ASTCondBlock>();
    auto both = test ? test->condition.cast<ASTBinary>() : PycHandle<ASTBinary>();
    // Only a body of pass leaves the two alike: a has to jump past it.
    if (!test || test->blockType != ASTBlock::BLK_IF || test->negated || !test->empty() || !both
        || both->kind != ASTNode::NODE_BINARY || both->op != ASTBinary::BIN_LOG_OR)
        return -1;
    return int(first);
}

void StackMachine::nestMergedOr(int first)
{
    auto& statements = m_curBlock->statements;
    auto test = statements[size_t(first)].cast<ASTCondBlock>();
    auto both = test->condition.cast<ASTBinary>();
    PycHandle<ASTCondBlock> outer(new ASTCondBlock(ASTBlock::BLK_IF, m_pos, both->left, true));
    outer->markInitialised();
    outer->statements.assign(statements.begin() + first, statements.end());
    test->condition = both->right;
    statements.erase(statements.begin() + first, statements.end());
    append(outer);
}

void StackMachine::jumpWalk(bool forward, bool toNext, int target)
{
    restoreStack();
    bool stillToSave = true;
    for (;;) {
        BlockRef block = m_curBlock;
        if (block->blockType == ASTBlock::BLK_MAIN) {
            broken(nullptr);
            return;
        }
        closeBlock();
        switch (block->blockType) {
        case ASTBlock::BLK_IF:
        case ASTBlock::BLK_ELIF: {
            // Both ways of the if meet where its test jumps to: no else.
            // The jump may end the body of an if around it too (after a
            // return the compiler keeps only that one jump).
            if (forward && (toNext || sameLanding(target, block->endOffset))) {
                int type = m_curBlock->blockType;
                if (!toNext && (type == ASTBlock::BLK_IF || type == ASTBlock::BLK_ELIF)
                    && m_curBlock->endOffset == m_pos && !m_curBlock->empty()
                    && !sameLanding(target, m_curBlock->endOffset)) {
                    restoreStack();
                    continue;
                }
                return;
            }
            if (stillToSave)
                saveStack();
            int end = forward ? target : m_curBlock->endOffset;
            BlockRef elseBlock(
                new ASTBlock(ASTBlock::BLK_ELSE, end, block->initState() == 2 ? 2 : 0));
            elseBlock->owner = ASTBlock::BLK_IF;
            openBlock(elseBlock);
            return;
        }
        case ASTBlock::BLK_EXCEPT: {
            if (forward && toNext)
                return;
            if (stillToSave)
                saveStack();
            int end = forward ? target : m_curBlock->endOffset;
            BlockRef handler(new ASTCondBlock(ASTBlock::BLK_EXCEPT, end, nullNode, false));
            handler->markInitialised();
            openBlock(handler);
            consumeBareExceptHeader();
            return;
        }
        case ASTBlock::BLK_ELSE: {
            if (!stillToSave)
                restoreStack();
            stillToSave = false;
            // The jump ends the enclosing if body too only when that body
            // ends right here.
            int type = m_curBlock->blockType;
            if (type != ASTBlock::BLK_IF && type != ASTBlock::BLK_ELIF && type != ASTBlock::BLK_ELSE
                && type != ASTBlock::BLK_EXCEPT)
                return;
            if (m_curBlock->endOffset != m_pos && type != ASTBlock::BLK_EXCEPT)
                return;
            continue;
        }
        case ASTBlock::BLK_TRY: {
            if (!forward)
                return;
            if (block->endOffset < target) {
                if (!m_history.empty())
                    m_stack = m_history.back();
                pop();
            }
            if (auto container = m_curBlock.cast<ASTContainerBlock>()) {
                if (container->exceptOffset) {
                    if (stillToSave)
                        saveStack();
                    BlockRef handler(
                        new ASTCondBlock(ASTBlock::BLK_EXCEPT, target, nullNode, false));
                    handler->markInitialised();
                    openBlock(handler);
                    consumeBareExceptHeader();
                }
            } else {
                broken("Something TERRIBLE happened!!\n");
            }
            return;
        }
        default:
            return;
        }
    }
}

void StackMachine::earlyClose()
{
    // A return that ends an if body: a jump after it is handled like any
    // other (it may lead past an else part); code that follows directly is
    // read normally, never skipped.
    int type = m_curBlock->blockType;
    if ((type != ASTBlock::BLK_IF && type != ASTBlock::BLK_ELIF) || m_history.empty()
        || at(m_index).opcode != RETURN_VALUE)
        return;
    // if a: (if b: return x): the compiler drops the inner if's jump after
    // the return but keeps the outer one's, which comes right after it.
    int next = opcodeAt(m_index + 1);
    if ((next == JUMP_FORWARD || next == JUMP_ABSOLUTE)
        && m_curBlock->endOffset == at(m_index + 1).next && m_blocks.size() >= 2) {
        const BlockRef& parent = m_blocks[m_blocks.size() - 2];
        bool parentOwns
            = (parent->blockType == ASTBlock::BLK_IF || parent->blockType == ASTBlock::BLK_ELIF)
            && parent->endOffset == m_curBlock->endOffset;
        auto cond = m_curBlock.cast<ASTCondBlock>();
        auto both = cond ? cond->condition.cast<ASTBinary>() : PycHandle<ASTBinary>();
        if (!parentOwns && both && both->kind == ASTNode::NODE_BINARY
            && both->op == ASTBinary::BIN_LOG_AND && !cond->negated
            && keptEndJumps(m_index + 1) > ifsEndingAt(finalTarget(m_index + 1), 1)) {
            nestLastTest(cond, both);
            return;
        }
    }
    // if a: return x / else: ... : the compiler drops the jump after the
    // return, and the else part runs up to the dead code that follows the
    // statement (a jump nothing reaches, or the "return None" at the end).
    if (m_curBlock->endOffset != m_pos || type == ASTBlock::BLK_ELSE)
        return;
    int deadEnd = deadCodeAfter(m_pos);
    if (deadEnd <= m_pos)
        return;
    // A block starts after an else part, so its jump is kept: without an
    // else one end jump fewer is left than there are if statements around.
    int deadIndex = indexOf(deadEnd);
    int deadOpcode = opcodeAt(deadIndex);
    if ((deadOpcode == JUMP_FORWARD || deadOpcode == JUMP_ABSOLUTE)
        && keptEndJumps(deadIndex) < ifsEndingAt(finalTarget(deadIndex), 1))
        return;
    restoreStack();
    closeBlock();
    saveStack();
    BlockRef elseBlock(new ASTBlock(ASTBlock::BLK_ELSE, deadEnd, 2));
    elseBlock->owner = ASTBlock::BLK_IF;
    openBlock(elseBlock);
}

int StackMachine::keptEndJumps(int index) const
{
    int goal = finalTarget(index);
    int kept = 0;
    for (int i = index; i < count(); ++i) {
        int opcode = at(i).opcode;
        if ((opcode != JUMP_FORWARD && opcode != JUMP_ABSOLUTE) || finalTarget(i) != goal)
            break;
        ++kept;
    }
    return kept;
}

int StackMachine::ifsEndingAt(int goal, int skip) const
{
    int around = 0;
    for (size_t b = m_blocks.size() - size_t(skip); b-- > 1;) {
        int type = m_blocks[b]->blockType;
        // An else part and a whole try statement end without a jump.
        if (type == ASTBlock::BLK_ELSE || type == ASTBlock::BLK_CONTAINER)
            continue;
        if ((type != ASTBlock::BLK_IF && type != ASTBlock::BLK_ELIF)
            || destination(m_blocks[b]->endOffset) != goal)
            break;
        ++around;
    }
    return around;
}

int StackMachine::deadCodeAfter(int from) const
{
    int parentEnd = m_codeLength;
    if (m_blocks.size() >= 2) {
        int end = m_blocks[m_blocks.size() - 2]->endOffset;
        if (end > 0)
            parentEnd = end;
    }
    int depth = 0; // the scan stays out of the blocks of nested loops, try and with
    int reach = 0; // and out of the bodies of nested if statements
    for (int i = indexOf(from); i > 0 && i < count() && at(i).offset < parentEnd; ++i) {
        int opcode = at(i).opcode;
        if (opcode == SETUP_LOOP || opcode == SETUP_EXCEPT || opcode == SETUP_FINALLY
            || opcode == SETUP_WITH)
            ++depth;
        else if (opcode == POP_BLOCK && --depth < 0)
            break;
        if (depth > 0)
            continue;
        // Dead code inside a later if statement belongs to that statement.
        if (isConditionalJump(opcode) && targetOf(at(i)) > reach)
            reach = targetOf(at(i));
        int before = at(i - 1).opcode;
        // Only after a return: the compiler keeps the jump after a raise.
        bool dead = before == RETURN_VALUE && !m_isTarget[size_t(at(i).offset)];
        if (dead && reach <= at(i).offset
            && (opcode == JUMP_FORWARD || opcode == JUMP_ABSOLUTE || at(i).offset == m_deadReturn))
            return at(i).offset;
    }
    return -1;
}

int StackMachine::destination(int offset) const
{
    // Where control ends up from offset, following unconditional jumps.
    for (int hops = 0; hops < 64; ++hops) {
        int index = indexOf(offset);
        if (index < 0 || index >= count())
            break;
        const Instruction& in = at(index);
        if (in.opcode != JUMP_FORWARD && in.opcode != JUMP_ABSOLUTE)
            break;
        offset = targetOf(in);
    }
    return offset;
}

bool StackMachine::sameLanding(int target, int position) const
{
    if (target == position)
        return true;
    int index = indexOf(position);
    for (int hops = 0; hops < 64 && index >= 0 && index < count(); ++hops) {
        const Instruction& in = at(index);
        if (in.opcode != JUMP_FORWARD && in.opcode != JUMP_ABSOLUTE)
            return false;
        int next = targetOf(in);
        if (next == target)
            return true;
        index = indexOf(next);
    }
    return false;
}

int StackMachine::finalTarget(int index) const
{
    return destination(targetOf(at(index)));
}

int StackMachine::realEnd(int end) const
{
    int index = indexOf(end);
    if (index < 0)
        return end;
    int goal = destination(end);
    while (index > 0) {
        const Instruction& before = at(index - 1);
        if ((before.opcode != JUMP_FORWARD && before.opcode != JUMP_ABSOLUTE)
            || finalTarget(index - 1) != goal)
            break;
        --index;
    }
    return offsetOf(index);
}

void StackMachine::closeFallThroughBlocks(int index)
{
    // An else clause (of an if, a loop or a try) has no jump at its end:
    // when a jump to where it leads comes while it is the innermost block,
    // that jump ends a statement around it, and the else clause is over.
    const int offset = at(index).offset;
    const int goal = finalTarget(index);
    for (;;) {
        BlockRef block = m_curBlock;
        if (block->blockType != ASTBlock::BLK_ELSE || block->endOffset < offset
            || (realEnd(block->endOffset) > offset && destination(block->endOffset) != goal))
            return;
        dropStack();
        closeBlock();
        if (block->owner == ASTBlock::BLK_TRY) {
            auto container = m_curBlock.cast<ASTContainerBlock>();
            if (container && container->finallyOffset == 0)
                closeBlock();
        }
    }
}

bool StackMachine::landsAt(int target, int end) const
{
    if (sameLanding(target, end))
        return true;
    const LoopInfo* loop = innermostLoop();
    return loop && loop->backEdge == end && target == loop->start;
}

bool StackMachine::endsElse(int elseTarget, int elseEnd) const
{
    if (landsAt(elseTarget, elseEnd))
        return true;
    // The if has an else part of its own: the jump that ends its body
    // goes where the outer else ends.
    int index = indexOf(elseTarget);
    if (index <= 0 || elseTarget > elseEnd)
        return false;
    const Instruction& before = at(index - 1);
    if (before.opcode != JUMP_FORWARD && before.opcode != JUMP_ABSOLUTE)
        return false;
    return landsAt(targetOf(before), elseEnd);
}
