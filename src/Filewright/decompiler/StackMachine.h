#ifndef STACKMACHINE_H
#define STACKMACHINE_H

#include "ASTBlock.h"
#include "ASTName.h"
#include "ASTNodeList.h"
#include "ASTStore.h"
#include "NodeStack.h"
#include "PycCode.h"
#include "PycCodeFile.h"
#include "PycOpcodes.h"
#include "PycString.h"

#include <cstdio>
#include <deque>
#include <map>
#include <tuple>
#include <vector>

class ASTBinary;
class ASTCondBlock;

// One run of the stack machine over one code object: it simulates the
// interpreter's value stack with syntax-tree nodes and gathers statements
// into blocks. Its rules live in files by subject: StackMachine.cpp (the
// instruction loop, blocks and the opcode rules), StackMachineHandlers.cpp
// (what each instruction does), StackMachineJumps.cpp (if, else and loop
// jumps), StackMachineBlocks.cpp (loops, try and with statements),
// StackMachineExpressions.cpp (and, or, conditional expressions, chained
// comparisons), StackMachineConditions.cpp (tests of if, while and assert),
// StackMachineComprehensions.cpp and StackMachineStores.cpp (assignments,
// unpacking and tuple parameters).
class StackMachine {
public:
    StackMachine(PycHandle<PycCode> code, PycCodeFile& file);
    PycHandle<ASTNodeList> run();
    // Reads a generator expression, set or dict comprehension whose code
    // object this machine holds; nullNode when its code is not of that form.
    NodeRef readComprehensionCode(int form, NodeRef iterable);
    // The target list of a tuple parameter, def f(a, (b, c)), which the
    // function's first instructions unpack; nullNode when not found.
    NodeRef readTupleParameter(int varIndex);
    // Python 1.0 to 1.4 unpack a function's arguments from one tuple at the
    // start of its body (UNPACK_ARG, or UNPACK_VARARG when a rest parameter
    // takes what is left): fills the targets in their order and the rest's
    // name, and gives the index of the first instruction after them; -1 when
    // the code does not start so.
    int readArgumentUnpacking(std::vector<NodeRef>& targets, NodeRef& rest);

private:
    using BlockRef = PycHandle<ASTBlock>;

    // The deepest relative import written (as that many dots).
    static constexpr int maxImportLevel = 255;

    // Thrown inside the machine when a stretch of code tried as an expression
    // turns out not to be one; caught where the attempt started, which then
    // falls back to reading the code instruction by instruction.
    struct NotAnExpression { };

    struct Instruction {
        int offset;
        int opcode;
        int operand;
        int next;
    };

    // Where a for loop, while loop or comprehension goes back to and where its
    // body ends.
    struct LoopInfo {
        int start = -1; // offset the back edge jumps to
        int backEdge = -1; // offset of the back edge (JUMP_ABSOLUTE start)
        int popBlock = -1; // offset of the loop's POP_BLOCK
        int end = -1; // where the loop statement with its else clause ends
    };

    // ---- decoded instructions, value stack, blocks, opcode rules (StackMachine.cpp)
    static int binaryOperator(int opcode);
    static bool isConditionalJump(int opcode)
    {
        switch (opcode) {
        case Pyc::JUMP_IF_FALSE:
        case Pyc::JUMP_IF_TRUE:
        case Pyc::JUMP_IF_FALSE_OR_POP:
        case Pyc::JUMP_IF_TRUE_OR_POP:
        case Pyc::POP_JUMP_IF_FALSE:
        case Pyc::POP_JUMP_IF_TRUE:
            return true;
        default:
            return false;
        }
    }
    static bool isPopJump(int opcode)
    {
        return opcode == Pyc::POP_JUMP_IF_FALSE || opcode == Pyc::POP_JUMP_IF_TRUE;
    }
    static bool isOrPopJump(int opcode)
    {
        return opcode == Pyc::JUMP_IF_FALSE_OR_POP || opcode == Pyc::JUMP_IF_TRUE_OR_POP;
    }
    // True for a conditional jump that is taken when its value is true.
    static bool jumpsOnTrue(int opcode)
    {
        return opcode == Pyc::JUMP_IF_TRUE || opcode == Pyc::JUMP_IF_TRUE_OR_POP
            || opcode == Pyc::POP_JUMP_IF_TRUE;
    }
    static bool isRelativeJump(int opcode)
    {
        switch (opcode) {
        case Pyc::JUMP_FORWARD:
        case Pyc::JUMP_IF_FALSE:
        case Pyc::JUMP_IF_TRUE:
        case Pyc::SETUP_LOOP:
        case Pyc::SETUP_EXCEPT:
        case Pyc::SETUP_FINALLY:
        case Pyc::SETUP_WITH:
        case Pyc::FOR_ITER:
        case Pyc::FOR_LOOP:
            return true;
        default:
            return false;
        }
    }
    static bool isAbsoluteJump(int opcode)
    {
        switch (opcode) {
        case Pyc::JUMP_ABSOLUTE:
        case Pyc::JUMP_IF_FALSE_OR_POP:
        case Pyc::JUMP_IF_TRUE_OR_POP:
        case Pyc::POP_JUMP_IF_FALSE:
        case Pyc::POP_JUMP_IF_TRUE:
        case Pyc::CONTINUE_LOOP:
            return true;
        default:
            return false;
        }
    }
    static bool isExpressionOpcode(int opcode);
    // A name the compiler made up ("_[1]"), which the source never names.
    static bool isHiddenName(const PycHandle<PycObject>& name);
    static bool nameIs(const PycHandle<PycObject>& name, const char* text);
    int count() const { return int(m_ins.size()); }
    int offsetOf(int index) const
    {
        return index < count() ? m_ins[size_t(index)].offset : m_codeLength;
    }
    int indexOf(int offset) const
    {
        if (offset == m_codeLength)
            return count();
        if (offset < 0 || offset > m_codeLength)
            return -1;
        return m_indexAt[size_t(offset)];
    }
    int targetOf(const Instruction& in) const
    {
        if (isRelativeJump(in.opcode))
            return in.next + in.operand;
        if (isAbsoluteJump(in.opcode))
            return in.operand;
        return -1;
    }
    // An index outside the code (a jump target of a hostile file, the
    // instruction before the first) gives an instruction of no opcode at the
    // end of the code.
    const Instruction& at(int index) const
    {
        return index >= 0 && index < count() ? m_ins[size_t(index)] : m_outside;
    }
    int opcodeAt(int index) const { return index >= 0 && index < count() ? at(index).opcode : -1; }
    NodeRef pop()
    {
        NodeRef node = m_stack.peek();
        m_stack.pop();
        return node;
    }
    void push(NodeRef node) { m_stack.push(std::move(node)); }
    // Pops the top count values into values, the deepest first. False, with
    // nothing popped and the code marked broken, when the stack holds fewer.
    bool popValues(int count, std::vector<NodeRef>& values);
    void saveStack()
    {
        m_historyEntries += size_t(m_stack.size());
        m_history.push_back(m_stack);
    }
    void restoreStack();
    void dropStack();
    void openBlock(BlockRef block);
    void closeBlock();
    BlockRef removeBlock();
    void append(NodeRef statement);
    void broken(const char* message)
    {
        if (message)
            std::fputs(message, stderr);
        m_incomplete = true;
    }
    void closeEndedBlocks();

    // ---- what each instruction does (StackMachineHandlers.cpp)
    // The code object of a function node; empty for any other node.
    static PycHandle<PycCode> codeOfFunction(const NodeRef& node);
    NodeRef nameNode(int index) { return new ASTName(m_code->nameEntry(index)); }
    NodeRef varNode(int index) { return new ASTName(fastName(index)); }
    // The name of a fast local. Before 1.3 its number is a slot of the
    // dictionary that RESERVE_FAST names, when there is one.
    PycHandle<PycObject> fastName(int index) const
    {
        if (m_file.compareVersion(1, 3) >= 0)
            return m_code->varName(index);
        if (index >= 0 && size_t(index) < m_slotNames.size() && m_slotNames[size_t(index)])
            return m_slotNames[size_t(index)];
        return m_code->nameEntry(index);
    }
    NodeRef cellNode(int index) { return new ASTName(m_code->cellName(index)); }
    bool handle(int index);
    void handleCall(int opcode, int operand);
    void handleMakeFunction(int opcode, int operand);
    void handlePopTop();
    NodeRef buildSlice(int kind);

    // ---- stores, unpacking and tuple parameters (StackMachineStores.cpp)
    void handleStore(int opcode, int operand);
    void finishStore(NodeRef value, NodeRef target, bool plainName, bool allowImport);
    void appendStore(NodeRef value, NodeRef target);
    // a, b = x, y: the compiler swaps the values with ROT_TWO (ROT_THREE,
    // ROT_TWO for three) instead of building and unpacking a tuple. Starts
    // the unpacking of the targets that follow when that is the case.
    bool startsSwap(int rotIndex, int count);
    NodeRef readStoreTarget(int& index);

    // ---- jumps that open and close if, elif and else blocks (StackMachineJumps.cpp)
    static void splitAnd(const PycHandle<ASTBinary>& both, NodeRef& outer, NodeRef& inner);
    // Turns the if block cond, whose test is the "and" both, into an if of
    // the first tests holding an if of the last one.
    static void nestLastTest(const PycHandle<ASTCondBlock>& cond, const PycHandle<ASTBinary>& both);
    void handleConditionalJump(int index);
    void handleJumpAbsolute(int index);
    void handleJumpForwardTo(int target, bool toNext);
    bool splitMergedIf(int index);
    void closeUncertainIf();
    void jumpWalk(bool forward, bool toNext, int target);
    // Where the if statement of the form if a or b: ... that ends the
    // current block's statements starts (-1 when they end otherwise), and
    // the turning of it into if not a: (if b: ...), the statement that
    // left an end jump behind it.
    int mergedOrStart() const;
    void nestMergedOr(int first);
    void earlyClose();
    // Where the statement that holds offset from ends, when a return ends
    // it: the compiler keeps the jump after that return, which nothing
    // reaches, or the "return None" after the whole code (-1 when neither).
    int deadCodeAfter(int from) const;
    // How many jumps to one place follow one another from index on: the
    // end jumps of if statements that end together. The compiler drops the
    // first one after a return unless a block starts there.
    int keptEndJumps(int index) const;
    // How many open if blocks, below the innermost skip ones, end where
    // goal is reached.
    int ifsEndingAt(int goal, int skip) const;
    const LoopInfo* innermostLoop() const { return m_loops.empty() ? nullptr : &m_loops.back(); }
    // True when an if whose test jumps to elseTarget ends where an else
    // block ends, so that it is the whole else block (an elif).
    bool endsElse(int elseTarget, int elseEnd) const;
    // True when a jump to target arrives where end is (directly, or through
    // a loop's start for the end of a loop body).
    bool landsAt(int target, int end) const;
    // Where the code that reaches offset end really ends: jumps that the
    // compiler pointed at end (the ends of enclosing if bodies) come
    // before it without belonging to the statement that ends there.
    int realEnd(int end) const;
    int finalTarget(int index) const;
    int destination(int offset) const;
    // True when a jump to target goes where control would go from position:
    // the compiler points jumps that lead to a jump at that jump's target.
    bool sameLanding(int target, int position) const;
    void closeFallThroughBlocks(int index);

    // ---- loops, try, except and finally blocks (StackMachineBlocks.cpp)
    void handlePopBlock(int index);
    void handleEndFinally();
    // The nearest place beyond end that the handlers from offset from jump
    // to (-1 for none); joins tells whether one of them jumps to end.
    int handlersExit(int from, int end, bool& joins) const;
    // True when the handlers that start at offset handlers end where the
    // finally part's guard ends: one try/except/finally statement.
    bool exceptPartEndsAt(int handlers, int finallyOffset) const;
    void handleForIter(int index);
    void handleSetupLoop(int index);
    void consumeBareExceptHeader();

    // ---- expressions with jumps: and, or, conditional expressions, chained comparisons
    // (StackMachineExpressions.cpp)
    // True when a jump of this opcode to target stands for one to end that
    // the compiler pointed on: through unconditional jumps, or through the
    // same or-pop jump at end.
    bool leadsThrough(int opcode, int target, int end) const;
    int valueRegionEnd(int index, int limit = -1) const;
    // The index of the instruction after the loop of a comprehension whose
    // FOR_ITER is at forIndex.
    int loopExitIndex(int forIndex) const;
    bool tryValueExpression(int index);
    NodeRef parseJumpExpression(int index, int end);
    NodeRef parseChain(int index, int end);
    void execRange(int from, int toOffset);
    NodeRef evalRange(int from, int toOffset);
    void step(int& index, int limit);
    NodeRef combine(NodeRef left, int op, NodeRef right);
    // How deeply execRange calls are nested, and the bound of that depth.
    int m_expressionDepth = 0;
    static constexpr int maxExpressionDepth = 1000;
    // Each level keeps a copy of the stack: the copies are bounded as well.
    static constexpr size_t maxExpressionCopies = 4000000;
    // The work spent on expressions with jumps: instructions measured by
    // valueRegionEnd and instructions stepped through by step. Real code
    // spends less than one unit for each of its instructions; the bound
    // leaves far more room, yet keeps a hostile file that nests or repeats
    // its conditions to a fraction of a second.
    mutable long long m_expressionWork = 0;
    static long long maxExpressionWork(int instructions) { return 200000 + 20LL * instructions; }
    bool expressionWorkSpent() const { return m_expressionWork > maxExpressionWork(count()); }
    void checkExpressionWork();
    bool m_tooDeep = false;

    // ---- conditions of if, elif, while and assert statements (StackMachineConditions.cpp)
    struct Condition {
        NodeRef node;
        int elseTarget = -1;
        int lastJump = -1; // index of the condition's last jump
    };
    bool readCondition(int firstJump, NodeRef firstTerm, Condition& result, bool forAssert,
        int requiredTarget = -1);
    NodeRef parseTerms(int i, int j, int exit, bool exitOnTrue, int fallThrough, bool last);
    // The index where the expression code of a test that starts at from
    // ends: its popping jump, or the first instruction that is no part of
    // an expression.
    int testEnd(int from) const;
    std::vector<NodeRef> m_terms;
    std::vector<int> m_jumps;
    NodeRef readTerms(int i, int j, int exit, bool exitOnTrue, int fallThrough, bool last);
    // The readings parseTerms made for the condition being read, how many
    // it made and their bound.
    using TermKey = std::tuple<int, int, int, int, bool, bool>;
    std::map<TermKey, NodeRef> m_termReadings;
    int m_termSteps = 0;
    static constexpr int maxTermSteps = 20000;
    int termStart(int k) const { return at(m_jumps[size_t(k - 1)]).next; }
    bool tryAssert(const Condition& condition);

    // ---- comprehensions (StackMachineComprehensions.cpp)
    // The instructions that add a comprehension's result to what it builds.
    static bool isAppendOpcode(int opcode);
    // True when the popping jump at index starts a filter of a comprehension
    // loop: one of the tests that follow jumps back to the loop.
    bool jumpsToFilterEnd(int index, int loopStart) const;
    NodeRef readComprehension(int forIndex, NodeRef iterable, int form, int& endIndex);
    // Reads the list comprehension whose loop starts at forIndex into the
    // place of the empty list on the stack; false when there is none.
    bool takeListComprehension(int forIndex, NodeRef iterable);

    PycHandle<PycCode> m_code;
    PycCodeFile& m_file;
    PycHandle<PycString> m_bytes;
    std::vector<Instruction> m_ins;
    std::vector<PycHandle<PycObject>> m_slotNames;
    Instruction m_outside { 0, -1, 0, 0 };
    std::vector<int> m_indexAt;
    int m_codeLength = 0;

    NodeStack m_stack;
    std::deque<NodeStack> m_history;
    // The values that m_history holds, and their bound: blocks nested in a
    // hostile file could otherwise copy a deep stack without end.
    size_t m_historyEntries = 0;
    static constexpr size_t maxHistoryEntries = 4000000;
    std::deque<BlockRef> m_blocks;
    BlockRef m_curBlock;
    std::vector<LoopInfo> m_loops;
    bool m_needTry = false;
    bool m_elsePop = false;
    std::vector<int> m_unpackCounts;
    int m_pos = 0;
    int m_startPos = 0;
    int m_index = 0;
    int m_nextIndex = 0;
    bool m_incomplete = false;
    bool m_unpackAfterDup = false;
    // Instructions are being read as part of an expression (not a statement).
    bool m_inExpression = false;
    // A DUP_TOP at statement level: the stack depth it left.
    bool m_dupActive = false;
    int m_dupDepth = -1;
    NodeRef m_dupNode;
    // Where the implicit "return None" that nothing reaches starts (-1
    // when the code does not end with one).
    int m_deadReturn = -1;
    // Offsets that some jump goes to.
    std::vector<bool> m_isTarget;
    // The assignment that a DUP_TOP started (a = b = value) and the stack
    // depth at which its next target is stored.
    PycHandle<ASTStore> m_chain;
    int m_chainDepth = -1;
    int m_chainBase = -1;
};

#endif
