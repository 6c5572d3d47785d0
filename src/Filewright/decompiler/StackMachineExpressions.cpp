#include "StackMachine.h"

#include "ASTBinary.h"
#include "ASTChainCompare.h"
#include "ASTCompare.h"
#include "ASTComprehension.h"
#include "ASTList.h"
#include "ASTTernary.h"
#include "ASTUnary.h"
#include "NestingDepth.h"
#include "PycOpcodes.h"

#include <cstdio>

using namespace Pyc;

int StackMachine::loopExitIndex(int forIndex) const
{
    int exit = indexOf(targetOf(at(forIndex)));
    // [x for x in y] if c else z: the loop leaves straight to where the
    // two values meet, past the jump that ends the first one, which follows
    // the loop's back jump.
    for (int k = exit - 1; k > forIndex; --k) {
        if (at(k).opcode != JUMP_ABSOLUTE || targetOf(at(k)) != at(forIndex).offset)
            continue;
        int next = opcodeAt(k + 1);
        if (k + 1 < exit && (next == JUMP_FORWARD || next == JUMP_ABSOLUTE)
            && targetOf(at(k + 1)) == offsetOf(exit))
            return k + 1;
        break;
    }
    return exit;
}

bool StackMachine::leadsThrough(int opcode, int target, int end) const
{
    if (target <= end)
        return false;
    if (sameLanding(target, end))
        return true;
    // (a or b and c) and d: the "and" inside jumps where the "and" after
    // the parentheses jumps, which is where its own jump led.
    int index = indexOf(end);
    return isOrPopJump(opcode) && index >= 0 && index < count() && at(index).opcode == opcode
        && targetOf(at(index)) == target;
}

int StackMachine::valueRegionEnd(int index, int limit) const
{
    // Inside a larger expression a jump may go past the end of this one to
    // where the larger one ends; it still ends this one.
    auto clip = [&](const Instruction& jump) {
        int target = targetOf(jump);
        if (limit < 0)
            return target;
        if (leadsThrough(jump.opcode, target, limit))
            return limit;
        // (a or b and (c or d)) and e: the "or" inside ends at the "and"
        // after the parentheses, which goes on to e when the value is true;
        // the compiler turned its jump into a popping one to e.
        const int limitIndex = indexOf(limit);
        const int through = jump.opcode == POP_JUMP_IF_TRUE ? JUMP_IF_FALSE_OR_POP
            : jump.opcode == POP_JUMP_IF_FALSE              ? JUMP_IF_TRUE_OR_POP
                                                            : -1;
        if (through >= 0 && limitIndex >= 0 && opcodeAt(limitIndex) == through
            && at(limitIndex).next == target)
            return limit;
        return target;
    };
    const Instruction& first = at(index);
    int maxTarget = clip(first);
    if (maxTarget <= first.offset)
        return -1;
    int i = index + 1;
    while (i < count() && at(i).offset < maxTarget) {
        // Every level of nested conditions scans the code it holds again, so
        // the conditions of a hostile file can take minutes to measure; past
        // a budget that grows with the code (see checkExpressionWork) no more
        // are measured.
        ++m_expressionWork;
        if (expressionWorkSpent())
            return -1;
        const Instruction& in = at(i);
        if (in.opcode == FOR_ITER) {
            // A list comprehension inside the expression: skip its loop.
            int exit = targetOf(in);
            int exitIndex = loopExitIndex(i);
            if (exit <= in.offset || exitIndex < 0)
                return -1;
            i = exitIndex;
            continue;
        }
        if (in.opcode == LIST_APPEND_A || in.opcode == LIST_APPEND) {
            ++i;
            continue;
        }
        if (isConditionalJump(in.opcode) || in.opcode == JUMP_FORWARD
            || in.opcode == JUMP_ABSOLUTE) {
            int target = clip(in);
            if (target <= in.offset)
                return -1;
            if (target > maxTarget)
                maxTarget = target;
        } else if (in.opcode == RETURN_VALUE && opcodeAt(i + 1) == ROT_TWO
            && opcodeAt(i + 2) == POP_TOP && opcodeAt(i + 3) == RETURN_VALUE) {
            if (offsetOf(i + 3) > maxTarget)
                maxTarget = offsetOf(i + 3);
        } else if (in.opcode == POP_TOP) {
            // Only the clean-up of a chained comparison: ROT_TWO, POP_TOP.
            if (i == 0 || at(i - 1).opcode != ROT_TWO)
                return -1;
        } else if (!isExpressionOpcode(in.opcode)) {
            return -1;
        }
        ++i;
    }
    if (offsetOf(i) != maxTarget)
        return -1;
    return maxTarget;
}

void StackMachine::checkExpressionWork()
{
    // Past the budget the rest is read without expressions with jumps, as
    // when they nest too deep.
    if (expressionWorkSpent() && !m_tooDeep) {
        std::fprintf(stderr, "Expressions too costly to read\n");
        m_tooDeep = true;
        m_incomplete = true;
    }
}

bool StackMachine::tryValueExpression(int index)
{
    if (m_tooDeep)
        return false;
    int end = valueRegionEnd(index);
    checkExpressionWork();
    if (end < 0)
        return false;
    NodeStack saved = m_stack;
    try {
        NodeRef value = parseJumpExpression(index, end);
        push(value);
        m_nextIndex = indexOf(end);
        return true;
    } catch (const NotAnExpression&) {
        m_stack = saved;
        return false;
    }
}

NodeRef StackMachine::combine(NodeRef left, int op, NodeRef right)
{
    // a and (b and c) compiles like a and b and c; keep the flat form.
    auto binary = right.cast<ASTBinary>();
    if (binary && binary->kind == ASTNode::NODE_BINARY && binary->op == op)
        return combine(combine(left, op, binary->left), op, binary->right);
    return new ASTBinary(left, right, op);
}

void StackMachine::step(int& index, int limit)
{
    // A long chain of tests tried again at each of its links costs work
    // that grows with the square of its length; the budget bounds it.
    ++m_expressionWork;
    if (expressionWorkSpent()) {
        checkExpressionWork();
        throw NotAnExpression();
    }
    const Instruction& in = at(index);
    if (isConditionalJump(in.opcode)) {
        int end = valueRegionEnd(index, limit);
        checkExpressionWork();
        if (end < 0 || end > limit)
            throw NotAnExpression();
        push(parseJumpExpression(index, end));
        index = indexOf(end);
        return;
    }
    if (in.opcode == FOR_ITER) {
        NodeRef iterable = pop();
        auto list = m_stack.peek().cast<ASTList>();
        if (!list || !list->items.empty())
            throw NotAnExpression();
        int endIndex = 0;
        NodeRef comprehension
            = readComprehension(index, iterable, ASTComprehension::LIST, endIndex);
        if (!comprehension || offsetOf(endIndex) > limit)
            throw NotAnExpression();
        pop();
        push(comprehension);
        index = endIndex;
        return;
    }
    if (!isExpressionOpcode(in.opcode))
        throw NotAnExpression();
    int savedPos = m_pos;
    int savedStart = m_startPos;
    bool savedExpression = m_inExpression;
    m_pos = in.next;
    m_startPos = in.offset;
    m_inExpression = true;
    bool handled = handle(index);
    m_inExpression = savedExpression;
    m_pos = savedPos;
    m_startPos = savedStart;
    if (!handled)
        throw NotAnExpression();
    ++index;
}

void StackMachine::execRange(int from, int toOffset)
{
    // Expressions inside expressions come through here; the code of a
    // hostile file can nest them until the program's own stack runs out.
    // Past that depth the rest of the code is read without looking for
    // expressions with jumps, since every jump would try the depth again.
    NestingDepth nesting(m_expressionDepth);
    bool tooMany = size_t(m_expressionDepth) * size_t(m_stack.size()) > maxExpressionCopies;
    if ((m_expressionDepth > maxExpressionDepth || tooMany) && !m_tooDeep) {
        if (tooMany)
            std::fprintf(stderr, "Expressions nested %d levels over %d values\n", m_expressionDepth,
                m_stack.size());
        else
            std::fprintf(stderr, "Expressions nested deeper than %d levels\n", maxExpressionDepth);
        m_tooDeep = true;
        m_incomplete = true;
    }
    if (m_tooDeep)
        throw NotAnExpression();
    int index = from;
    if (index < 0)
        throw NotAnExpression();
    while (offsetOf(index) < toOffset) {
        if (index >= count())
            throw NotAnExpression();
        step(index, toOffset);
    }
    if (offsetOf(index) != toOffset)
        throw NotAnExpression();
}

NodeRef StackMachine::evalRange(int from, int toOffset)
{
    int base = m_stack.size();
    execRange(from, toOffset);
    if (m_stack.size() != base + 1)
        throw NotAnExpression();
    return pop();
}

NodeRef StackMachine::parseJumpExpression(int index, int end)
{
    auto clip = [&](const Instruction& jump) {
        int target = targetOf(jump);
        return leadsThrough(jump.opcode, target, end) ? end : target;
    };
    const Instruction& jump = at(index);
    int target = clip(jump);
    int targetIndex = indexOf(target);
    if (targetIndex < 0)
        throw NotAnExpression();

    if (jump.opcode == JUMP_IF_FALSE_OR_POP && opcodeAt(targetIndex) == ROT_TWO
        && opcodeAt(targetIndex + 1) == POP_TOP
        && (opcodeAt(targetIndex - 1) == JUMP_FORWARD
            || (opcodeAt(targetIndex - 1) == RETURN_VALUE
                && opcodeAt(targetIndex + 2) == RETURN_VALUE)))
        return parseChain(index, end);

    bool oldStyle = jump.opcode == JUMP_IF_FALSE || jump.opcode == JUMP_IF_TRUE;
    if (isOrPopJump(jump.opcode) || (oldStyle && opcodeAt(index + 1) == POP_TOP)) {
        // a and b, a or b: the jump keeps the value, falling through drops it.
        int op = jumpsOnTrue(jump.opcode) ? ASTBinary::BIN_LOG_OR : ASTBinary::BIN_LOG_AND;
        int base = m_stack.size() - 1;
        NodeRef left = pop();
        int from = oldStyle ? index + 2 : index + 1;
        if (target == end) {
            // a and b and c: every test of the chain jumps to its end. The
            // tests are read one after the other, not each inside the one
            // before, so that a long chain does not use up the stack.
            const int endIndex = indexOf(end);
            for (;;) {
                int link = -1;
                for (int i = from; i < endIndex;) {
                    const Instruction& in = at(i);
                    if (in.opcode == jump.opcode && clip(in) == end
                        && (!oldStyle || opcodeAt(i + 1) == POP_TOP)) {
                        link = i;
                        break;
                    }
                    if (!isConditionalJump(in.opcode)) {
                        ++i;
                        continue;
                    }
                    int regionEnd = valueRegionEnd(i, end);
                    if (regionEnd < 0 || regionEnd >= end)
                        break;
                    i = indexOf(regionEnd);
                }
                if (link < 0)
                    break;
                left = combine(left, op, evalRange(from, at(link).offset));
                from = oldStyle ? link + 2 : link + 1;
            }
            NodeRef right = evalRange(from, end);
            return combine(left, op, right);
        }
        if (target > end)
            throw NotAnExpression();
        NodeRef right = evalRange(from, target);
        push(combine(left, op, right));
        execRange(targetIndex, end);
        if (m_stack.size() != base + 1)
            throw NotAnExpression();
        return pop();
    }

    if (isPopJump(jump.opcode) || oldStyle) {
        NodeRef condition = pop();
        int base = m_stack.size();
        int from = index + 1;
        int elseFrom = targetIndex;
        if (oldStyle) {
            // 2.6 and older: both paths start by dropping the condition.
            if (opcodeAt(from) != POP_TOP || opcodeAt(elseFrom) != POP_TOP)
                throw NotAnExpression();
            ++from;
            ++elseFrom;
        }
        if (!oldStyle) {
            // value if a and b else otherwise: the tests of the condition
            // jump to the else part or into the value.
            NodeStack saved = m_stack;
            Condition read;
            int elseIndex = -1;
            if (readCondition(index, condition, read, false) && read.lastJump > index)
                elseIndex = indexOf(read.elseTarget);
            // The else part follows the last test and the jump that ends
            // the value.
            if (elseIndex > read.lastJump + 1) {
                const Instruction& jump = at(elseIndex - 1);
                int joined = clip(jump);
                if ((jump.opcode == JUMP_FORWARD || jump.opcode == JUMP_ABSOLUTE)
                    && joined > read.elseTarget && joined <= end) {
                    NodeRef value = evalRange(read.lastJump + 1, jump.offset);
                    NodeRef otherwise = evalRange(elseIndex, joined);
                    push(new ASTTernary(read.node, value, otherwise));
                    execRange(indexOf(joined), end);
                    if (m_stack.size() != base + 1)
                        throw NotAnExpression();
                    return pop();
                }
            }
            m_stack = saved;
        }
        const Instruction& before = at(targetIndex - 1);
        int joined = clip(before);
        if ((before.opcode == JUMP_FORWARD || before.opcode == JUMP_ABSOLUTE) && joined > target
            && joined <= end) {
            // value if condition else otherwise
            NodeRef value = evalRange(from, before.offset);
            NodeRef otherwise = evalRange(elseFrom, joined);
            if (jumpsOnTrue(jump.opcode))
                condition = new ASTUnary(condition, ASTUnary::UN_NOT);
            push(new ASTTernary(condition, value, otherwise));
            execRange(indexOf(joined), end);
            if (m_stack.size() != base + 1)
                throw NotAnExpression();
            return pop();
        }
        if (!oldStyle && isOrPopJump(before.opcode) && targetIndex - 1 > index) {
            // The compiler turned "x and y" feeding an "or" (or the other way
            // round) into a popping jump past the second test.
            int op
                = jump.opcode == POP_JUMP_IF_FALSE ? ASTBinary::BIN_LOG_AND : ASTBinary::BIN_LOG_OR;
            // a and b and c or d: every test of the "and" part jumps past
            // the "or" test.
            NodeRef value = condition;
            for (;;) {
                int next = -1;
                for (int i = from; i < targetIndex - 1;) {
                    int opcode = at(i).opcode;
                    if (opcode == jump.opcode && targetOf(at(i)) == target) {
                        next = i;
                        break;
                    }
                    if (isConditionalJump(opcode)) {
                        int regionEnd = valueRegionEnd(i, before.offset);
                        if (regionEnd < 0)
                            break;
                        i = indexOf(regionEnd);
                        continue;
                    }
                    ++i;
                }
                if (next < 0)
                    break;
                value = combine(value, op, evalRange(from, at(next).offset));
                from = next + 1;
            }
            NodeRef right = evalRange(from, before.offset);
            push(combine(value, op, right));
            execRange(targetIndex - 1, end);
            if (m_stack.size() != base + 1)
                throw NotAnExpression();
            return pop();
        }
    }
    throw NotAnExpression();
}

NodeRef StackMachine::parseChain(int index, int end)
{
    // a < b < c: each link duplicates its right operand for the next one,
    // compares, and leaves the chain when the comparison is false.
    int target = targetOf(at(index));
    int targetIndex = indexOf(target);
    const Instruction& exitJump = at(targetIndex - 1);
    // return a < b < c: the compiler turned the jump to the return into a
    // return of its own.
    int joined = exitJump.opcode == RETURN_VALUE ? offsetOf(targetIndex + 2) : targetOf(exitJump);
    if (joined > end || joined <= target)
        throw NotAnExpression();

    auto first = pop().cast<ASTCompare>();
    if (!first || first->kind != ASTNode::NODE_COMPARE)
        throw NotAnExpression();
    PycHandle<ASTChainCompare> chain(new ASTChainCompare);
    chain->operands = { first->left, first->right };
    chain->operators = { first->op };
    int base = m_stack.size() - 1;
    int from = index + 1;
    for (;;) {
        int link = -1;
        for (int i = from; i < targetIndex - 1; ++i) {
            if (at(i).opcode == JUMP_IF_FALSE_OR_POP && targetOf(at(i)) == target) {
                link = i;
                break;
            }
        }
        int stop = link >= 0 ? at(link).offset : exitJump.offset;
        execRange(from, stop);
        auto compare = pop().cast<ASTCompare>();
        if (!compare || compare->kind != ASTNode::NODE_COMPARE)
            throw NotAnExpression();
        chain->operands.push_back(compare->right);
        chain->operators.push_back(compare->op);
        if (link < 0)
            break;
        from = link + 1;
    }
    if (m_stack.size() != base)
        throw NotAnExpression();
    push(chain);
    execRange(indexOf(joined), end);
    if (m_stack.size() != base + 1)
        throw NotAnExpression();
    return pop();
}
