#include "StackMachine.h"

#include "ASTAssert.h"
#include "ASTBinary.h"
#include "ASTCall.h"
#include "ASTUnary.h"
#include "PycOpcodes.h"

using namespace Pyc;

NodeRef StackMachine::parseTerms(
    int i, int j, int exit, bool exitOnTrue, int fallThrough, bool last)
{
    // Each split of the tests is tried in turn, and the same stretch of tests
    // comes up under many splits: each reading is made once, and a condition
    // that still takes too many steps is given up.
    const TermKey key { i, j, exit, fallThrough, exitOnTrue, last };
    auto known = m_termReadings.find(key);
    if (known != m_termReadings.end())
        return known->second;
    if (++m_termSteps > maxTermSteps)
        return nullNode;
    NodeRef reading = readTerms(i, j, exit, exitOnTrue, fallThrough, last);
    m_termReadings.emplace(key, reading);
    return reading;
}

NodeRef StackMachine::readTerms(int i, int j, int exit, bool exitOnTrue, int fallThrough, bool last)
{
    if (i == j) {
        const Instruction& jump = at(m_jumps[size_t(j)]);
        if (!sameLanding(targetOf(jump), exit))
            return nullNode;
        if (jumpsOnTrue(jump.opcode) == exitOnTrue)
            return m_terms[size_t(j)];
        // "not x" as the last test compiles to the opposite jump.
        if (last)
            return new ASTUnary(m_terms[size_t(j)], ASTUnary::UN_NOT);
        return nullNode;
    }
    for (int m = j - 1; m >= i; --m) {
        int target = targetOf(at(m_jumps[size_t(m)]));
        int next = termStart(m + 1);
        // The test may go where the whole test goes when it fails, or into
        // the body; both can hold when the body is just a jump there.
        if (target == exit) {
            NodeRef left = parseTerms(i, m, exit, exitOnTrue, next, false);
            NodeRef right
                = left ? parseTerms(m + 1, j, exit, exitOnTrue, fallThrough, last) : nullNode;
            if (right)
                return combine(
                    left, exitOnTrue ? ASTBinary::BIN_LOG_OR : ASTBinary::BIN_LOG_AND, right);
        }
        if (sameLanding(target, fallThrough)) {
            NodeRef left = parseTerms(i, m, fallThrough, !exitOnTrue, next, false);
            NodeRef right
                = left ? parseTerms(m + 1, j, exit, exitOnTrue, fallThrough, last) : nullNode;
            if (right)
                return combine(
                    left, exitOnTrue ? ASTBinary::BIN_LOG_AND : ASTBinary::BIN_LOG_OR, right);
        }
    }
    return nullNode;
}

int StackMachine::testEnd(int from) const
{
    int i = from;
    while (i < count()) {
        int opcode = at(i).opcode;
        if (isPopJump(opcode)) {
            // not ((a or b) and c): the compiler turned the "or" that feeds
            // the "and" into a popping jump past the "and" test, which
            // keeps its value for the "not"; the test goes on.
            int targetIndex = indexOf(targetOf(at(i)));
            int end = targetIndex > i + 1 && isOrPopJump(opcodeAt(targetIndex - 1))
                ? valueRegionEnd(i)
                : -1;
            if (end < 0)
                break;
            i = indexOf(end);
            continue;
        }
        if (isConditionalJump(opcode)) {
            // not (a or b): the "or" keeps its value for the test.
            int end = valueRegionEnd(i);
            if (end < 0)
                break;
            i = indexOf(end);
            continue;
        }
        if (opcode == FOR_ITER) {
            // A comprehension inside the test.
            int exit = indexOf(targetOf(at(i)));
            if (exit <= i)
                break;
            i = exit;
            continue;
        }
        if (!isExpressionOpcode(opcode) || opcode == YIELD_VALUE)
            break;
        ++i;
    }
    return i;
}

bool StackMachine::readCondition(
    int firstJump, NodeRef firstTerm, Condition& result, bool forAssert, int requiredTarget)
{
    // Terms are gathered apart: reading one may read the condition of a
    // conditional expression inside it with a nested call.
    std::vector<NodeRef> terms = { firstTerm };
    std::vector<int> jumps = { firstJump };
    NodeStack base = m_stack;
    // Gather the tests that follow: stretches of expression code that end
    // in a popping jump. Which of them belong to this condition is decided
    // by their jump targets below.
    const size_t maxTerms = 24;
    while (terms.size() < maxTerms) {
        int from = jumps.back() + 1;
        int i = testEnd(from);
        bool found = isPopJump(opcodeAt(i));
        if (!found || i == from)
            break;
        NodeStack saved = m_stack;
        try {
            NodeRef term = evalRange(from, at(i).offset);
            terms.push_back(term);
            jumps.push_back(i);
        } catch (const NotAnExpression&) {
            m_stack = saved;
            break;
        }
    }
    m_stack = base;
    m_terms = std::move(terms);
    m_jumps = std::move(jumps);
    m_termSteps = 0;
    m_termReadings.clear();

    for (int m = int(m_terms.size()) - 1; m >= 0; --m) {
        const Instruction& lastJump = at(m_jumps[size_t(m)]);
        int exit = targetOf(lastJump);
        if (requiredTarget >= 0 && !sameLanding(requiredTarget, exit))
            continue;
        int fallThrough = lastJump.next;
        // The condition for falling through (into the body), or for jumping
        // when reading an assert.
        // "not x" compiles to the opposite jump only when x is the whole
        // test: inside "a and not b" the compiler keeps its UNARY_NOT.
        NodeRef node = parseTerms(0, m, exit, forAssert, fallThrough, m == 0);
        if (node) {
            result.node = node;
            result.elseTarget = exit;
            result.lastJump = m_jumps[size_t(m)];
            return true;
        }
    }
    return false;
}

bool StackMachine::tryAssert(const Condition& condition)
{
    // assert x, message: the test jumps past a raise of AssertionError.
    int bodyIndex = condition.lastJump + 1;
    int exit = condition.elseTarget;
    if (opcodeAt(bodyIndex) != LOAD_GLOBAL
        || !nameIs(m_code->nameEntry(at(bodyIndex).operand), "AssertionError"))
        return false;
    // The raise that ends the statement, where the test would have jumped to
    // (the compiler may point the test further, to where that place leads).
    int raiseIndex = -1;
    for (int i = bodyIndex + 1; i < count(); ++i) {
        int opcode = at(i).opcode;
        if (opcode == RAISE_VARARGS) {
            raiseIndex = i;
            break;
        }
        if (isConditionalJump(opcode)) {
            int end = valueRegionEnd(i);
            if (end < 0)
                return false;
            i = indexOf(end) - 1;
            continue;
        }
        if (!isExpressionOpcode(opcode))
            return false;
    }
    if (raiseIndex < 0)
        return false;
    const Instruction& raise = at(raiseIndex);
    if (raise.operand != 1 && raise.operand != 2)
        return false;
    // "if not x: raise AssertionError" has a jump of its own after the raise;
    // an assert does not: the test jumps right past the raise, or to where
    // the end of the loop body or of the if body around it leads.
    bool lands = exit == raise.next;
    const LoopInfo* loop = innermostLoop();
    if (!lands && loop && exit == loop->start && raise.next == loop->backEdge)
        lands = true;
    // At the end of if bodies that end the loop body: one end jump back to
    // the loop follows the raise for each of them; an if statement that
    // raises adds its own.
    if (!lands && loop && (exit == loop->start || exit == loop->backEdge)
        && raiseIndex + 1 < count()) {
        int after = opcodeAt(raiseIndex + 1);
        if ((after == JUMP_FORWARD || after == JUMP_ABSOLUTE)
            && finalTarget(raiseIndex + 1) == loop->start) {
            // An if with an else part ends where its end jump is followed
            // by the else part.
            int kept = keptEndJumps(raiseIndex + 1);
            int around = 0;
            for (size_t b = m_blocks.size(); b-- > 1 && around < kept;) {
                int type = m_blocks[b]->blockType;
                int end = m_blocks[b]->endOffset;
                if ((type != ASTBlock::BLK_IF && type != ASTBlock::BLK_ELIF)
                    || (end != at(raiseIndex + 1 + around).next && destination(end) != loop->start))
                    break;
                ++around;
            }
            lands = around >= 1 && kept == around;
        }
    }
    if (!lands && (sameLanding(exit, raise.next) || destination(exit) == destination(raise.next))) {
        // The compiler points a jump once, at where the jump it leads to
        // went then: the test of an assert at the end of if bodies goes
        // past the first of their end jumps, that of "if not x: raise"
        // past its own end jump and the next. (The end jump after the
        // raise may have been pointed on further than the test.)
        int jumps = 0;
        for (int i = raiseIndex + 1; i < count() && at(i).offset < exit; ++i) {
            int opcode = at(i).opcode;
            if (opcode != JUMP_FORWARD && opcode != JUMP_ABSOLUTE)
                break;
            ++jumps;
        }
        int enclosing = 0;
        for (size_t b = m_blocks.size(); b-- > 1;) {
            int type = m_blocks[b]->blockType;
            // An else body has no end jump of its own.
            if (type == ASTBlock::BLK_ELSE && m_blocks[b]->owner == ASTBlock::BLK_IF
                && destination(m_blocks[b]->endOffset) == destination(exit))
                continue;
            if ((type != ASTBlock::BLK_IF && type != ASTBlock::BLK_ELIF)
                || destination(m_blocks[b]->endOffset) != destination(exit))
                break;
            ++enclosing;
        }
        lands = jumps == 1 && enclosing >= 1;
        int after = raiseIndex + 1;
        int afterOpcode = opcodeAt(after);
        if ((afterOpcode == JUMP_FORWARD || afterOpcode == JUMP_ABSOLUTE)
            && (m_curBlock->blockType == ASTBlock::BLK_IF
                || m_curBlock->blockType == ASTBlock::BLK_ELIF)
            && m_curBlock->endOffset == at(after).next)
            lands = true;
    }
    if (!lands && loop && exit == loop->start && raiseIndex + 1 < count()
        && at(raiseIndex + 1).opcode == JUMP_ABSOLUTE && targetOf(at(raiseIndex + 1)) == loop->start
        && at(raiseIndex + 1).offset != loop->backEdge) {
        // assert x followed by continue: the test goes to the loop's start
        // through the continue, the one jump after the raise; "if not x:
        // raise" would have left its own end jump there as well.
        int next = raiseIndex + 2;
        int nextOpcode = opcodeAt(next);
        lands = !((nextOpcode == JUMP_FORWARD || nextOpcode == JUMP_ABSOLUTE)
            && finalTarget(next) == loop->start);
    }
    if (!lands) {
        // At the end of nested if bodies: the test was pointed once, at
        // where the jump after the raise went then, the jump that ends the
        // outer body; an if statement's test would have been pointed past
        // that jump too.
        int after = raiseIndex + 1;
        int afterOpcode = opcodeAt(after);
        int exitOpcode = opcodeAt(indexOf(exit));
        lands = (afterOpcode == JUMP_FORWARD || afterOpcode == JUMP_ABSOLUTE)
            && exit == at(after).next
            && (exitOpcode == JUMP_FORWARD || exitOpcode == JUMP_ABSOLUTE);
    }
    if (!lands)
        return false;
    int exitIndex = raiseIndex + 1;
    int m = -1;
    for (size_t k = 0; k < m_jumps.size(); ++k)
        if (m_jumps[k] == condition.lastJump)
            m = int(k);
    if (m < 0)
        return false;
    m_termSteps = 0;
    m_termReadings.clear();
    NodeRef test = parseTerms(0, m, exit, true, at(condition.lastJump).next, m == 0);
    if (!test)
        return false;
    // 2.7 raises AssertionError(message); older versions raise
    // AssertionError, message.
    NodeRef message;
    NodeStack saved = m_stack;
    try {
        int base = m_stack.size();
        execRange(bodyIndex, raise.offset);
        if (m_stack.size() != base + raise.operand)
            throw NotAnExpression();
        if (raise.operand == 2) {
            message = pop();
            pop();
        } else {
            NodeRef raised = pop();
            auto call = raised.cast<ASTCall>();
            if (call) {
                auto callee = call->callee.cast<ASTName>();
                if (!callee || !callee->name || !callee->name->equalsText("AssertionError")
                    || call->positional.size() != 1 || !call->keywords.empty() || call->starArg
                    || call->doubleStarArg)
                    throw NotAnExpression();
                message = call->positional.front();
            } else if (nodeKind(raised) != ASTNode::NODE_NAME) {
                throw NotAnExpression();
            }
        }
    } catch (const NotAnExpression&) {
        m_stack = saved;
        return false;
    }
    append(new ASTAssert(test, message));
    m_nextIndex = exitIndex;
    m_pos = offsetOf(exitIndex);
    return true;
}
