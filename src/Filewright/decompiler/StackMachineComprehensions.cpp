/*
 * Rebuilds comprehensions and generator expressions from the bytecode of their loops. One reader
 * walks from a FOR_ITER through the loop target, an optional filter and either a nested for clause
 * or the result with its append, gathering one generator per loop, outermost first. It evaluates
 * on the machine's own stack, so it puts the stack back before it returns, whether or not the code
 * matched. A second entry point checks the opening instructions of a code object that holds just a
 * comprehension, then hands its loop to the same reader.
 */
#include "StackMachine.h"

#include "ASTComprehension.h"
#include "ASTIterBlock.h"
#include "PycOpcodes.h"

using namespace Pyc;

bool StackMachine::jumpsToFilterEnd(int index, int loopStart) const
{
    // In "if a or b" the first test jumps forward past the second, which
    // goes back to the loop; a conditional expression never goes back.
    for (int i = index + 1; i < count() && i < index + 64; ++i) {
        const Instruction& in = at(i);
        // The first conditional jump back to the loop settles the answer. If it sits at offset 20,
        // a tested jump to 23 passes over it and belongs to the filter, while one to 12 does not.
        if (isPopJump(in.opcode) && sameLanding(loopStart, targetOf(in)))
            return targetOf(at(index)) == in.next || targetOf(at(index)) > in.offset;
        if (!isExpressionOpcode(in.opcode) && !isPopJump(in.opcode))
            return false;
    }
    return false;
}

bool StackMachine::isAppendOpcode(int opcode)
{
    // A generator expression has no container to append to, so its YIELD_VALUE marks the end of
    // the result.
    return opcode == LIST_APPEND_A || opcode == LIST_APPEND || opcode == SET_ADD_A
        || opcode == SET_ADD || opcode == MAP_ADD || opcode == YIELD_VALUE;
}

// Returns null when the code does not fit. endIndex means something only when a node comes back,
// since it can be negative after a failure.
NodeRef StackMachine::readComprehension(int forIndex, NodeRef iterable, int form, int& endIndex)
{
    NodeStack saved = m_stack;
    try {
        std::vector<PycHandle<ASTIterBlock>> generators;
        NodeRef result;
        NodeRef key;
        int f = forIndex;
        NodeRef source = iterable;
        for (;;) {
            const Instruction& forIter = at(f);
            if (forIter.opcode != FOR_ITER)
                throw NotAnExpression();
            int loopStart = forIter.offset;
            int exit = targetOf(forIter);
            int i = f + 1;
            PycHandle<ASTIterBlock> generator(new ASTIterBlock(ASTBlock::BLK_FOR, exit, source));
            generator->setTarget(readStoreTarget(i));
            generator->inComprehension = true;

            // Filters: tests that go back to the loop when they fail.
            int j = testEnd(i);
            if (j < count() && isPopJump(at(j).opcode) && j > i
                && (sameLanding(loopStart, targetOf(at(j))) || jumpsToFilterEnd(j, loopStart))) {
                NodeRef first = evalRange(i, at(j).offset);
                Condition condition;
                if (!readCondition(j, first, condition, false, loopStart))
                    throw NotAnExpression();
                generator->condition = condition.node;
                // A filter may span several jumps, as in "if a and b", so reading resumes after
                // the last one.
                i = condition.lastJump + 1;
            }
            generators.push_back(generator);

            // A nested for clause, or the result and its append.
            int k = i;
            while (k < count()) {
                int opcode = at(k).opcode;
                if (isAppendOpcode(opcode))
                    break;
                // A for clause of its own goes back to this loop when it is
                // done; a comprehension inside the result does not.
                if (opcode == GET_ITER && opcodeAt(k + 1) == FOR_ITER) {
                    int exit = indexOf(targetOf(at(k + 1)));
                    if (exit > k + 1 && opcodeAt(exit) == JUMP_ABSOLUTE
                        && targetOf(at(exit)) == loopStart)
                        break;
                }
                if (isConditionalJump(opcode)) {
                    int end = valueRegionEnd(k);
                    if (end < 0)
                        throw NotAnExpression();
                    // Skips a whole conditional expression in the result.
                    k = indexOf(end);
                    continue;
                }
                if (opcode == FOR_ITER) {
                    int inner = indexOf(targetOf(at(k)));
                    // The exit must lie ahead, or the scan would not advance. Jumping there keeps
                    // the inner loop's append from ending this result.
                    if (inner <= k)
                        throw NotAnExpression();
                    k = inner;
                    continue;
                }
                ++k;
            }
            if (k >= count())
                throw NotAnExpression();
            if (at(k).opcode == GET_ITER) {
                // For "for a in b for c in a", this reads the second "a", and the next pass starts
                // at its FOR_ITER.
                source = evalRange(i, at(k).offset);
                f = k + 1;
                continue;
            }
            if (form == ASTComprehension::DICT) {
                int base = m_stack.size();
                execRange(i, at(k).offset);
                if (m_stack.size() != base + 2)
                    throw NotAnExpression();
                // The key is on top of the stack with the value beneath it, so the order of these
                // pops matters.
                key = pop();
                result = pop();
            } else {
                result = evalRange(i, at(k).offset);
            }
            break;
        }
        PycHandle<ASTComprehension> comprehension(new ASTComprehension(result, form));
        comprehension->key = key;
        comprehension->generators = generators;
        // Taken from the outermost loop, so nested clauses are passed over too.
        endIndex = loopExitIndex(forIndex);
        if (endIndex < 0)
            throw NotAnExpression();
        m_stack = saved;
        return comprehension;
    } catch (const NotAnExpression&) {
        m_stack = saved;
        return nullNode;
    }
}

NodeRef StackMachine::readComprehensionCode(int form, NodeRef iterable)
{
    int i = 0;
    if (form != ASTComprehension::GENERATOR) {
        int opcode = opcodeAt(0);
        if (opcode != BUILD_LIST && opcode != BUILD_SET && opcode != BUILD_MAP)
            return nullNode;
        i = 1;
    }
    // The iterable arrives as local 0, so the caller supplies its expression.
    if (opcodeAt(i) != LOAD_FAST || at(i).operand != 0 || opcodeAt(i + 1) != FOR_ITER)
        return nullNode;
    BlockRef main(new ASTBlock(ASTBlock::BLK_MAIN, 0, 1));
    openBlock(main);
    int endIndex = 0;
    NodeRef comprehension = readComprehension(i + 1, iterable, form, endIndex);
    if (m_incomplete)
        return nullNode;
    return comprehension;
}
