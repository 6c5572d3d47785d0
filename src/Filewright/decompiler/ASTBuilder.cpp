#include "ASTBuilder.h"

#include "ASTAssert.h"
#include "ASTBinary.h"
#include "ASTBlock.h"
#include "ASTCall.h"
#include "ASTChainCompare.h"
#include "ASTClass.h"
#include "ASTCompare.h"
#include "ASTComprehension.h"
#include "ASTCondBlock.h"
#include "ASTContainerBlock.h"
#include "ASTConvert.h"
#include "ASTDelete.h"
#include "ASTExec.h"
#include "ASTFunction.h"
#include "ASTImport.h"
#include "ASTIterBlock.h"
#include "ASTKeyword.h"
#include "ASTList.h"
#include "ASTMap.h"
#include "ASTName.h"
#include "ASTObject.h"
#include "ASTPrint.h"
#include "ASTRaise.h"
#include "ASTReturn.h"
#include "ASTSet.h"
#include "ASTSlice.h"
#include "ASTStore.h"
#include "ASTSubscr.h"
#include "ASTTernary.h"
#include "ASTTuple.h"
#include "ASTUnary.h"
#include "ASTWithBlock.h"
#include "NodeStack.h"
#include "PycBuffer.h"
#include "PycCodeFile.h"
#include "PycInt.h"
#include "PycOpcodes.h"
#include "PycOutputFile.h"
#include "PycTuple.h"
#include "SourcePrinter.h"

#include <cstdio>
#include <cstring>
#include <deque>

using namespace Pyc;

namespace {

using BlockRef = PycHandle<ASTBlock>;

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

// Splits "a and b" into the tests of an if and of the if inside its body.
// A lone "not x" is never the whole test of the inner if, since the
// compiler then jumps on true instead; such a term joins the one before.
void splitAnd(const PycHandle<ASTBinary>& both, NodeRef& outer, NodeRef& inner)
{
    outer = both->left;
    inner = both->right;
    for (;;) {
        auto negation = inner.cast<ASTUnary>();
        auto chain = outer.cast<ASTBinary>();
        if (!negation || negation->kind != ASTNode::NODE_UNARY || negation->op != ASTUnary::UN_NOT
            || !chain || chain->kind != ASTNode::NODE_BINARY
            || chain->op != ASTBinary::BIN_LOG_AND)
            return;
        inner = new ASTBinary(chain->right, inner, ASTBinary::BIN_LOG_AND);
        outer = chain->left;
    }
}

bool isHiddenName(const PycHandle<PycObject>& name)
{
    auto string = name.cast<PycString>();
    return string && string->data.compare(0, 2, "_[") == 0;
}

bool nameIs(const PycHandle<PycObject>& name, const char* text)
{
    auto string = name.cast<PycString>();
    return string && string->equalsText(text);
}

int binaryOperator(int opcode)
{
    switch (opcode) {
    case BINARY_POWER:
        return ASTBinary::BIN_POWER;
    case BINARY_MULTIPLY:
        return ASTBinary::BIN_MULTIPLY;
    case BINARY_DIVIDE:
    case BINARY_TRUE_DIVIDE:
        return ASTBinary::BIN_DIVIDE;
    case BINARY_FLOOR_DIVIDE:
        return ASTBinary::BIN_FLOOR_DIVIDE;
    case BINARY_MODULO:
        return ASTBinary::BIN_MODULO;
    case BINARY_ADD:
        return ASTBinary::BIN_ADD;
    case BINARY_SUBTRACT:
        return ASTBinary::BIN_SUBTRACT;
    case BINARY_LSHIFT:
        return ASTBinary::BIN_LSHIFT;
    case BINARY_RSHIFT:
        return ASTBinary::BIN_RSHIFT;
    case BINARY_AND:
        return ASTBinary::BIN_AND;
    case BINARY_XOR:
        return ASTBinary::BIN_XOR;
    case BINARY_OR:
        return ASTBinary::BIN_OR;
    case INPLACE_POWER:
        return ASTBinary::BIN_IP_POWER;
    case INPLACE_MULTIPLY:
        return ASTBinary::BIN_IP_MULTIPLY;
    case INPLACE_DIVIDE:
    case INPLACE_TRUE_DIVIDE:
        return ASTBinary::BIN_IP_DIVIDE;
    case INPLACE_FLOOR_DIVIDE:
        return ASTBinary::BIN_IP_FLOOR_DIVIDE;
    case INPLACE_MODULO:
        return ASTBinary::BIN_IP_MODULO;
    case INPLACE_ADD:
        return ASTBinary::BIN_IP_ADD;
    case INPLACE_SUBTRACT:
        return ASTBinary::BIN_IP_SUBTRACT;
    case INPLACE_LSHIFT:
        return ASTBinary::BIN_IP_LSHIFT;
    case INPLACE_RSHIFT:
        return ASTBinary::BIN_IP_RSHIFT;
    case INPLACE_AND:
        return ASTBinary::BIN_IP_AND;
    case INPLACE_XOR:
        return ASTBinary::BIN_IP_XOR;
    case INPLACE_OR:
        return ASTBinary::BIN_IP_OR;
    default:
        return -1;
    }
}

bool isConditionalJump(int opcode)
{
    switch (opcode) {
    case JUMP_IF_FALSE:
    case JUMP_IF_TRUE:
    case JUMP_IF_FALSE_OR_POP:
    case JUMP_IF_TRUE_OR_POP:
    case POP_JUMP_IF_FALSE:
    case POP_JUMP_IF_TRUE:
        return true;
    default:
        return false;
    }
}

bool isPopJump(int opcode)
{
    return opcode == POP_JUMP_IF_FALSE || opcode == POP_JUMP_IF_TRUE;
}

bool isOrPopJump(int opcode)
{
    return opcode == JUMP_IF_FALSE_OR_POP || opcode == JUMP_IF_TRUE_OR_POP;
}

// True for a conditional jump that is taken when its value is true.
bool jumpsOnTrue(int opcode)
{
    return opcode == JUMP_IF_TRUE || opcode == JUMP_IF_TRUE_OR_POP || opcode == POP_JUMP_IF_TRUE;
}

bool isRelativeJump(int opcode)
{
    switch (opcode) {
    case JUMP_FORWARD:
    case JUMP_IF_FALSE:
    case JUMP_IF_TRUE:
    case SETUP_LOOP:
    case SETUP_EXCEPT:
    case SETUP_FINALLY:
    case SETUP_WITH:
    case FOR_ITER:
    case FOR_LOOP:
        return true;
    default:
        return false;
    }
}

bool isAbsoluteJump(int opcode)
{
    switch (opcode) {
    case JUMP_ABSOLUTE:
    case JUMP_IF_FALSE_OR_POP:
    case JUMP_IF_TRUE_OR_POP:
    case POP_JUMP_IF_FALSE:
    case POP_JUMP_IF_TRUE:
    case CONTINUE_LOOP:
        return true;
    default:
        return false;
    }
}

// Instructions that only compute values: a stretch made of them (and of
// jumps) can be an expression.
bool isExpressionOpcode(int opcode)
{
    if (binaryOperator(opcode) >= 0 && opcode < INPLACE_ADD && opcode != INPLACE_FLOOR_DIVIDE
        && opcode != INPLACE_TRUE_DIVIDE)
        return true;
    switch (opcode) {
    case BINARY_POWER:
    case BINARY_MULTIPLY:
    case BINARY_DIVIDE:
    case BINARY_TRUE_DIVIDE:
    case BINARY_FLOOR_DIVIDE:
    case BINARY_MODULO:
    case BINARY_ADD:
    case BINARY_SUBTRACT:
    case BINARY_LSHIFT:
    case BINARY_RSHIFT:
    case BINARY_AND:
    case BINARY_XOR:
    case BINARY_OR:
    case UNARY_POSITIVE:
    case UNARY_NEGATIVE:
    case UNARY_NOT:
    case UNARY_INVERT:
    case UNARY_CONVERT:
    case UNARY_CALL:
    case BINARY_SUBSCR:
    case COMPARE_OP:
    case SLICE_0:
    case SLICE_1:
    case SLICE_2:
    case SLICE_3:
    case BUILD_TUPLE:
    case BUILD_LIST:
    case BUILD_SET:
    case BUILD_MAP:
    case BUILD_SLICE:
    case STORE_MAP:
    case BUILD_FUNCTION:
    case MAKE_FUNCTION:
    case MAKE_CLOSURE:
    case LOAD_CLOSURE:
    case LOAD_CONST:
    case LOAD_NAME:
    case LOAD_GLOBAL:
    case LOAD_FAST:
    case LOAD_DEREF:
    case LOAD_ATTR:
    case DUP_TOP:
    case ROT_TWO:
    case ROT_THREE:
    case CALL_FUNCTION:
    case CALL_FUNCTION_VAR:
    case CALL_FUNCTION_KW:
    case CALL_FUNCTION_VAR_KW:
    case GET_ITER:
    case YIELD_VALUE:
    case NOP:
        return true;
    default:
        return false;
    }
}

// Where a for loop, while loop or comprehension goes back to and where its
// body ends.
struct LoopInfo {
    int start = -1; // offset the back edge jumps to
    int backEdge = -1; // offset of the back edge (JUMP_ABSOLUTE start)
    int popBlock = -1; // offset of the loop's POP_BLOCK
    int end = -1; // where the loop statement with its else clause ends
};

// One run of the stack machine over one code object.
class Machine {
public:
    Machine(PycHandle<PycCode> code, PycCodeFile& file);
    PycHandle<ASTNodeList> run();
    // Reads a generator expression, set or dict comprehension whose code
    // object this machine holds; nullNode when its code is not of that form.
    NodeRef readComprehensionCode(int form, NodeRef iterable);
    // The target list of a tuple parameter, def f(a, (b, c)), which the
    // function's first instructions unpack; nullNode when not found.
    NodeRef readTupleParameter(int varIndex);

private:
    // ---- decoded instructions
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
    const Instruction& at(int index) const { return m_ins[size_t(index)]; }
    int opcodeAt(int index) const { return index >= 0 && index < count() ? at(index).opcode : -1; }

    // ---- value stack
    NodeRef pop()
    {
        NodeRef node = m_stack.peek();
        m_stack.pop();
        return node;
    }
    void push(NodeRef node) { m_stack.push(std::move(node)); }
    void saveStack() { m_history.push_back(m_stack); }
    void restoreStack();
    void dropStack();

    // ---- blocks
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

    NodeRef nameNode(int index) { return new ASTName(m_code->nameEntry(index)); }
    NodeRef varNode(int index)
    {
        return new ASTName(
            m_file.compareVersion(1, 3) < 0 ? m_code->nameEntry(index) : m_code->varName(index));
    }
    NodeRef cellNode(int index) { return new ASTName(m_code->cellName(index)); }

    // ---- instruction handlers
    bool handle(int index);
    void handleConditionalJump(int index);
    void handleJumpAbsolute(int index);
    void handleJumpForwardTo(int target, bool toNext);
    bool splitMergedIf(int index);
    void closeUncertainIf();
    void jumpWalk(bool forward, bool toNext, int target);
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
    void handleCall(int opcode, int operand);
    void handleMakeFunction(int opcode, int operand);
    void handleStore(int opcode, int operand);
    void finishStore(NodeRef value, NodeRef target, bool plainName, bool allowImport);
    void appendStore(NodeRef value, NodeRef target);
    void handlePopTop();
    // a, b = x, y: the compiler swaps the values with ROT_TWO (ROT_THREE,
    // ROT_TWO for three) instead of building and unpacking a tuple. Starts
    // the unpacking of the targets that follow when that is the case.
    bool startsSwap(int rotIndex, int count);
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
    void closeEndedBlocks();
    void consumeBareExceptHeader();
    NodeRef buildSlice(int kind);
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

    // ---- expressions with jumps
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

    // ---- conditions of statements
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
    int termStart(int k) const { return at(m_jumps[size_t(k - 1)]).next; }
    bool tryAssert(const Condition& condition);

    // ---- comprehensions
    NodeRef readStoreTarget(int& index);
    // True when the popping jump at index starts a filter of a comprehension
    // loop: one of the tests that follow jumps back to the loop.
    bool jumpsToFilterEnd(int index, int loopStart) const;
    NodeRef readComprehension(int forIndex, NodeRef iterable, int form, int& endIndex);

    PycHandle<PycCode> m_code;
    PycCodeFile& m_file;
    PycHandle<PycString> m_bytes;
    std::vector<Instruction> m_ins;
    std::vector<int> m_indexAt;
    int m_codeLength = 0;

    NodeStack m_stack;
    std::deque<NodeStack> m_history;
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

Machine::Machine(PycHandle<PycCode> code, PycCodeFile& file)
    : m_code(std::move(code))
    , m_file(file)
    , m_bytes(m_code->codeString())
    , m_stack(file.majorVersion == 1 ? 20 : m_code->stackSize)
{
    // Decode the whole bytecode once, so that handlers can look ahead.
    m_codeLength = m_bytes ? m_bytes->length() : 0;
    m_indexAt.assign(size_t(m_codeLength) + 1, -1);
    PycBuffer source(m_bytes ? m_bytes->data.data() : nullptr, m_codeLength);
    int position = 0;
    while (!source.exhausted()) {
        Instruction in { position, 0, 0, 0 };
        nextInstruction(source, m_file, in.opcode, in.operand, position);
        if (position > m_codeLength)
            position = m_codeLength; // a truncated last instruction
        in.next = position;
        m_indexAt[size_t(in.offset)] = int(m_ins.size());
        m_ins.push_back(in);
    }
    m_isTarget.assign(size_t(m_codeLength) + 1, false);
    for (const Instruction& in : m_ins) {
        if (isRelativeJump(in.opcode) || isAbsoluteJump(in.opcode)) {
            int target = targetOf(in);
            if (target >= 0 && target <= m_codeLength)
                m_isTarget[size_t(target)] = true;
        }
    }
    // "return None" after a statement that always returns or raises: the
    // compiler only adds it when the last statement is a compound one.
    int n = count();
    if (n >= 3 && at(n - 1).opcode == RETURN_VALUE && at(n - 2).opcode == LOAD_CONST
        && m_code->constant(at(n - 2).operand) == noneObject && at(n - 3).opcode == RETURN_VALUE) {
        int offset = at(n - 2).offset;
        bool reached = false;
        for (const Instruction& in : m_ins)
            if ((isRelativeJump(in.opcode) || isAbsoluteJump(in.opcode)) && targetOf(in) == offset)
                reached = true;
        if (!reached)
            m_deadReturn = offset;
    }
}

void Machine::restoreStack()
{
    if (m_history.empty()) {
        broken(nullptr);
        return;
    }
    m_stack = m_history.back();
    m_history.pop_back();
}

void Machine::dropStack()
{
    if (m_history.empty()) {
        broken(nullptr);
        return;
    }
    m_history.pop_back();
}

void Machine::openBlock(BlockRef block)
{
    m_blocks.push_back(block);
    m_curBlock = std::move(block);
}

void Machine::closeBlock()
{
    if (m_blocks.size() <= 1) {
        broken(nullptr);
        return;
    }
    BlockRef block = m_blocks.back();
    m_blocks.pop_back();
    m_curBlock = m_blocks.back();
    m_curBlock->addStatement(block);
}

BlockRef Machine::removeBlock()
{
    if (m_blocks.size() <= 1) {
        broken(nullptr);
        return BlockRef();
    }
    BlockRef block = m_blocks.back();
    m_blocks.pop_back();
    m_curBlock = m_blocks.back();
    return block;
}

void Machine::append(NodeRef statement)
{
    m_curBlock->addStatement(std::move(statement));
}

PycHandle<ASTNodeList> Machine::run()
{
    m_code->globalNames.clear();
    BlockRef main(new ASTBlock(ASTBlock::BLK_MAIN, 0, 0));
    main->markInitialised();
    openBlock(main);

    m_index = 0;
    while (m_index < count()) {
        const Instruction in = at(m_index);
        m_startPos = in.offset;
        m_pos = in.next;
        m_nextIndex = m_index + 1;
        int opcode = in.opcode;

        if (m_needTry && opcode != SETUP_EXCEPT) {
            m_needTry = false;
            saveStack();
            openBlock(new ASTBlock(ASTBlock::BLK_TRY, m_curBlock->endOffset, 1));
        } else if (m_elsePop && opcode != JUMP_FORWARD && opcode != JUMP_ABSOLUTE
            && !isConditionalJump(opcode) && opcode != POP_BLOCK) {
            closeEndedBlocks();
        }
        if (opcode == JUMP_FORWARD || opcode == JUMP_ABSOLUTE) {
            closeFallThroughBlocks(m_index);
            if (targetOf(in) > in.offset)
                closeUncertainIf();
        }

        // A handler that ended without a jump (with a return or a raise):
        // the next handler starts where its test jumped to.
        if (m_curBlock->blockType == ASTBlock::BLK_EXCEPT && m_curBlock->endOffset == in.offset
            && m_curBlock.cast<ASTCondBlock>()->condition && opcode == POP_TOP
            && opcodeAt(m_index + 1) == POP_TOP && opcodeAt(m_index + 2) == POP_TOP) {
            BlockRef done = removeBlock();
            dropStack();
            if (done && !done->empty())
                append(done);
            saveStack();
            BlockRef handler(
                new ASTCondBlock(ASTBlock::BLK_EXCEPT, m_curBlock->endOffset, nullNode, false));
            handler->markInitialised();
            openBlock(handler);
            m_nextIndex = m_index + 3;
            m_index = m_nextIndex;
            continue;
        }

        // A kept copy of a value is gone once the stack drops below it.
        if (m_dupActive && m_stack.size() < m_dupDepth - 1)
            m_dupActive = false;

        bool handled = false;
        try {
            handled = handle(m_index);
        } catch (const NotAnExpression&) {
            // A handler's own look-ahead failed in a way it could not undo.
            broken(nullptr);
            handled = true;
        }
        if (!handled) {
            std::fprintf(stderr, "Unsupported opcode: %s\n", opcodeText(opcode & 0xFF));
            treeComplete = false;
            return new ASTNodeList(m_curBlock->statements);
        }

        m_index = m_nextIndex;
        m_pos = offsetOf(m_index);
        m_startPos = m_pos;
        int type = m_curBlock->blockType;
        m_elsePop
            = (type == ASTBlock::BLK_IF || type == ASTBlock::BLK_ELSE || type == ASTBlock::BLK_ELIF)
            && m_curBlock->endOffset == m_pos;
    }

    if (!m_history.empty()) {
        std::fputs("Warning: Stack history is not empty!\n", stderr);
        m_history.clear();
        m_incomplete = true;
    }
    if (m_blocks.size() > 1) {
        std::fputs("Warning: block stack is not empty!\n", stderr);
        while (m_blocks.size() > 1)
            closeBlock();
        m_incomplete = true;
    }
    treeComplete = !m_incomplete;
    return new ASTNodeList(m_blocks.front()->statements);
}

void Machine::closeEndedBlocks()
{
    BlockRef block = m_curBlock;
    while (block->endOffset < m_pos) {
        if (block->blockType == ASTBlock::BLK_MAIN)
            break;
        if (block->blockType != ASTBlock::BLK_CONTAINER) {
            if (block->endOffset == 0)
                break;
            dropStack();
        }
        closeBlock();
        block = m_curBlock;
    }
}

NodeRef Machine::buildSlice(int kind)
{
    NodeRef upper;
    NodeRef lower;
    if (kind & 2)
        upper = pop();
    if (kind & 1)
        lower = pop();
    NodeRef container = pop();
    return new ASTSubscr(container, new ASTSlice(kind, lower, upper));
}

// ---- expressions with jumps: and, or, conditional expressions, chained
// comparisons, comprehensions.

int Machine::loopExitIndex(int forIndex) const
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

int Machine::valueRegionEnd(int index, int limit) const
{
    // Inside a larger expression a jump may go past the end of this one to
    // where the larger one ends; it still ends this one.
    auto clip = [&](int target) {
        return limit >= 0 && target > limit && sameLanding(target, limit) ? limit : target;
    };
    const Instruction& first = at(index);
    int maxTarget = clip(targetOf(first));
    if (maxTarget <= first.offset)
        return -1;
    int i = index + 1;
    while (i < count() && at(i).offset < maxTarget) {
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
            int target = clip(targetOf(in));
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

bool Machine::tryValueExpression(int index)
{
    int end = valueRegionEnd(index);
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

NodeRef Machine::combine(NodeRef left, int op, NodeRef right)
{
    // a and (b and c) compiles like a and b and c; keep the flat form.
    auto binary = right.cast<ASTBinary>();
    if (binary && binary->kind == ASTNode::NODE_BINARY && binary->op == op)
        return combine(combine(left, op, binary->left), op, binary->right);
    return new ASTBinary(left, right, op);
}

void Machine::step(int& index, int limit)
{
    const Instruction& in = at(index);
    if (isConditionalJump(in.opcode)) {
        int end = valueRegionEnd(index, limit);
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

void Machine::execRange(int from, int toOffset)
{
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

NodeRef Machine::evalRange(int from, int toOffset)
{
    int base = m_stack.size();
    execRange(from, toOffset);
    if (m_stack.size() != base + 1)
        throw NotAnExpression();
    return pop();
}

NodeRef Machine::parseJumpExpression(int index, int end)
{
    auto clip = [&](int target) { return target > end && sameLanding(target, end) ? end : target; };
    const Instruction& jump = at(index);
    int target = clip(targetOf(jump));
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
            if (readCondition(index, condition, read, false) && read.lastJump > index) {
                int elseIndex = indexOf(read.elseTarget);
                const Instruction& jump = at(elseIndex - 1);
                int joined = elseIndex > 0 ? clip(targetOf(jump)) : -1;
                if ((jump.opcode == JUMP_FORWARD || jump.opcode == JUMP_ABSOLUTE)
                    && read.elseTarget > at(read.lastJump).offset && joined > read.elseTarget
                    && joined <= end) {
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
        int joined = clip(targetOf(before));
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

NodeRef Machine::parseChain(int index, int end)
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

// ---- conditions of if, elif, while and assert statements

NodeRef Machine::parseTerms(int i, int j, int exit, bool exitOnTrue, int fallThrough, bool last)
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

int Machine::testEnd(int from) const
{
    int i = from;
    while (i < count()) {
        int opcode = at(i).opcode;
        if (isPopJump(opcode))
            break;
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

bool Machine::readCondition(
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

bool Machine::tryAssert(const Condition& condition)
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
    if (!lands && loop && (exit == loop->start || exit == loop->backEdge) && raiseIndex + 1 < count()) {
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
                    || (end != at(raiseIndex + 1 + around).next
                        && destination(end) != loop->start))
                    break;
                ++around;
            }
            lands = around >= 1 && kept == around;
        }
    }
    if (!lands && sameLanding(exit, raise.next)) {
        // The compiler points a jump once, at where the jump it leads to
        // went then: the test of an assert at the end of if bodies goes
        // past the first of their end jumps, that of "if not x: raise"
        // past its own end jump and the next.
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
    if (!lands) {
        // At the end of nested if bodies: the test was pointed once, at
        // where the jump after the raise went then, the jump that ends the
        // outer body; an if statement's test would have been pointed past
        // that jump too.
        int after = raiseIndex + 1;
        int afterOpcode = opcodeAt(after);
        int exitOpcode = opcodeAt(indexOf(exit));
        lands = (afterOpcode == JUMP_FORWARD || afterOpcode == JUMP_ABSOLUTE)
            && exit == at(after).next && (exitOpcode == JUMP_FORWARD || exitOpcode == JUMP_ABSOLUTE);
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

// ---- comprehensions

NodeRef Machine::readStoreTarget(int& index)
{
    if (index >= count())
        throw NotAnExpression();
    const Instruction& in = at(index);
    switch (in.opcode) {
    case STORE_FAST:
        ++index;
        return varNode(in.operand);
    case STORE_NAME:
        ++index;
        return nameNode(in.operand);
    case STORE_GLOBAL:
        ++index;
        m_code->noteGlobalName(m_code->nameEntry(in.operand));
        return nameNode(in.operand);
    case STORE_DEREF:
        ++index;
        return cellNode(in.operand);
    case UNPACK_SEQUENCE:
    case UNPACK_TUPLE:
    case UNPACK_LIST: {
        ++index;
        PycHandle<ASTTuple> tuple(new ASTTuple);
        for (int i = 0; i < in.operand; ++i)
            tuple->add(readStoreTarget(index));
        return tuple;
    }
    default:
        throw NotAnExpression();
    }
}

bool Machine::jumpsToFilterEnd(int index, int loopStart) const
{
    // In "if a or b" the first test jumps forward past the second, which
    // goes back to the loop; a conditional expression never goes back.
    for (int i = index + 1; i < count() && i < index + 64; ++i) {
        const Instruction& in = at(i);
        if (isPopJump(in.opcode) && sameLanding(loopStart, targetOf(in)))
            return targetOf(at(index)) == in.next || targetOf(at(index)) > in.offset;
        if (!isExpressionOpcode(in.opcode) && !isPopJump(in.opcode))
            return false;
    }
    return false;
}

bool isAppendOpcode(int opcode)
{
    return opcode == LIST_APPEND_A || opcode == LIST_APPEND || opcode == SET_ADD_A
        || opcode == SET_ADD || opcode == MAP_ADD || opcode == YIELD_VALUE;
}

NodeRef Machine::readComprehension(int forIndex, NodeRef iterable, int form, int& endIndex)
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
                    k = indexOf(end);
                    continue;
                }
                if (opcode == FOR_ITER) {
                    int inner = indexOf(targetOf(at(k)));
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
                source = evalRange(i, at(k).offset);
                f = k + 1;
                continue;
            }
            if (form == ASTComprehension::DICT) {
                int base = m_stack.size();
                execRange(i, at(k).offset);
                if (m_stack.size() != base + 2)
                    throw NotAnExpression();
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

NodeRef Machine::readComprehensionCode(int form, NodeRef iterable)
{
    int i = 0;
    if (form != ASTComprehension::GENERATOR) {
        int opcode = opcodeAt(0);
        if (opcode != BUILD_LIST && opcode != BUILD_SET && opcode != BUILD_MAP)
            return nullNode;
        i = 1;
    }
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

NodeRef Machine::readTupleParameter(int varIndex)
{
    int i = 0;
    try {
        while (
            i + 1 < count() && at(i).opcode == LOAD_FAST && at(i + 1).opcode == UNPACK_SEQUENCE) {
            bool wanted = at(i).operand == varIndex;
            int k = i + 1;
            NodeRef target = readStoreTarget(k);
            if (wanted)
                return target;
            i = k;
        }
    } catch (const NotAnExpression&) {
    }
    return nullNode;
}

// ---- the handlers

bool Machine::handle(int index)
{
    const Instruction& in = at(index);
    const int opcode = in.opcode;
    const int operand = in.operand;
    int binaryOp = binaryOperator(opcode);
    if (binaryOp >= 0) {
        NodeRef right = pop();
        NodeRef left = pop();
        push(new ASTBinary(left, right, binaryOp));
        return true;
    }

    switch (opcode) {
    case UNARY_POSITIVE:
        push(new ASTUnary(pop(), ASTUnary::UN_POSITIVE));
        break;
    case UNARY_NEGATIVE:
        push(new ASTUnary(pop(), ASTUnary::UN_NEGATIVE));
        break;
    case UNARY_NOT:
        push(new ASTUnary(pop(), ASTUnary::UN_NOT));
        break;
    case UNARY_INVERT:
        push(new ASTUnary(pop(), ASTUnary::UN_INVERT));
        break;
    case UNARY_CONVERT:
        push(new ASTConvert(pop()));
        break;
    case UNARY_CALL:
        push(new ASTCall(pop(), {}, {}));
        break;
    case BINARY_SUBSCR: {
        NodeRef key = pop();
        NodeRef container = pop();
        push(new ASTSubscr(container, key));
        break;
    }
    case COMPARE_OP: {
        NodeRef right = pop();
        NodeRef left = pop();
        push(new ASTCompare(left, right, operand));
        break;
    }
    case SLICE_0:
    case SLICE_1:
    case SLICE_2:
    case SLICE_3:
        push(buildSlice(opcode - SLICE_0));
        break;
    case BUILD_TUPLE:
    case BUILD_LIST:
    case BUILD_SET: {
        if (operand > m_stack.size()) {
            broken(nullptr);
            return true;
        }
        std::vector<NodeRef> items(size_t(operand > 0 ? operand : 0));
        for (int i = operand - 1; i >= 0; --i)
            items[size_t(i)] = pop();
        if (opcode == BUILD_TUPLE)
            push(new ASTTuple(items));
        else if (opcode == BUILD_LIST)
            push(new ASTList(items));
        else
            push(new ASTSet(items));
        break;
    }
    case BUILD_MAP:
        push(new ASTMap);
        break;
    case BUILD_SLICE: {
        if (operand != 2 && operand != 3)
            break;
        auto noneToNull = [](NodeRef node) {
            auto object = node.cast<ASTObject>();
            return object && object->object == noneObject ? nullNode : node;
        };
        NodeRef step = operand == 3 ? noneToNull(pop()) : nullNode;
        NodeRef upper = noneToNull(pop());
        NodeRef lower = noneToNull(pop());
        int kind = (lower ? 1 : 0) | (upper ? 2 : 0);
        NodeRef slice = new ASTSlice(kind, lower, upper);
        if (operand == 3)
            slice = step ? new ASTSlice(3, slice, step) : new ASTSlice(1, slice, nullNode);
        push(slice);
        break;
    }
    case BUILD_FUNCTION:
        push(new ASTFunction(pop(), {}));
        break;
    case MAKE_FUNCTION:
    case MAKE_CLOSURE:
        handleMakeFunction(opcode, operand);
        break;
    case BUILD_CLASS: {
        NodeRef body = pop();
        NodeRef bases = pop();
        NodeRef name = pop();
        push(new ASTClass(body, bases, name));
        break;
    }
    case LOAD_CONST: {
        PycHandle<PycObject> constant = m_code->constant(operand);
        auto tuple = constant.cast<PycTuple>();
        if (tuple && tuple->items.empty())
            push(new ASTTuple);
        else if (constant == noneObject)
            push(nullNode);
        else
            push(new ASTObject(constant));
        break;
    }
    case LOAD_GLOBAL:
        // A function that runs exec reads its other globals by name: one it
        // reads as a global was declared so.
        if ((m_code->flags & 0x3) == 0x2) {
            PycHandle<PycObject> name = m_code->nameEntry(operand);
            bool known = false;
            for (const auto& global : m_code->globalNames)
                known = known || global == name;
            if (!known)
                m_code->noteGlobalName(name);
        }
        push(nameNode(operand));
        break;
    case LOAD_NAME:
        push(nameNode(operand));
        break;
    case LOAD_FAST:
        push(varNode(operand));
        break;
    case LOAD_DEREF:
    case LOAD_CLOSURE:
        // A closure cell is pushed by name, so that MAKE_CLOSURE can take
        // the cells off the stack and leave the defaults where they are.
        push(cellNode(operand));
        break;
    case LOAD_LOCALS:
        push(new ASTNode(ASTNode::NODE_LOCALS));
        break;
    case LOAD_ATTR: {
        NodeRef object = m_stack.peek();
        if (nodeKind(object) == ASTNode::NODE_IMPORT) {
            object.cast<ASTImport>()->attributeLoaded = true;
            break;
        }
        pop();
        push(new ASTBinary(object, nameNode(operand), ASTBinary::BIN_ATTR));
        break;
    }
    case IMPORT_NAME: {
        NodeRef fromList;
        int level = -1;
        if (m_file.majorVersion != 1) {
            fromList = pop();
            if (m_file.compareVersion(2, 5) >= 0) {
                auto levelNode = pop().cast<ASTObject>();
                auto levelValue
                    = levelNode ? levelNode->object.cast<PycInt>() : PycHandle<PycInt>();
                if (levelValue)
                    level = levelValue->value;
            }
        }
        PycHandle<ASTImport> import(new ASTImport(nameNode(operand), fromList));
        import->level = level;
        push(import);
        break;
    }
    case IMPORT_FROM:
        push(nameNode(operand));
        break;
    case DUP_TOP:
        push(m_stack.peek());
        m_dupActive = true;
        m_dupDepth = m_stack.size();
        m_dupNode = m_stack.peek();
        break;
    case DUP_TOP_TWO: {
        NodeRef a = pop();
        NodeRef b = m_stack.peek();
        push(a);
        push(b);
        push(a);
        break;
    }
    case DUP_TOPX: {
        std::vector<NodeRef> nodes(size_t(operand > 0 ? operand : 0));
        for (int i = operand - 1; i >= 0; --i)
            nodes[size_t(i)] = pop();
        for (int round = 0; round < 2; ++round)
            for (const NodeRef& node : nodes)
                push(node);
        break;
    }
    case ROT_TWO:
        if (!m_inExpression && startsSwap(index, 2))
            break;
        {
            NodeRef a = pop();
            NodeRef b = pop();
            push(a);
            push(b);
        }
        break;
    case ROT_THREE:
        if (!m_inExpression && opcodeAt(index + 1) == ROT_TWO && startsSwap(index + 1, 3)) {
            m_nextIndex = index + 2;
            break;
        }
        {
            NodeRef a = pop();
            NodeRef b = pop();
            NodeRef c = pop();
            push(a);
            push(c);
            push(b);
        }
        break;
    case ROT_FOUR: {
        NodeRef a = pop();
        NodeRef b = pop();
        NodeRef c = pop();
        NodeRef d = pop();
        push(a);
        push(d);
        push(c);
        push(b);
        break;
    }
    case UNPACK_TUPLE:
    case UNPACK_LIST:
    case UNPACK_SEQUENCE:
        if (operand <= 0) {
            broken(nullptr);
            break;
        }
        if (m_unpackCounts.empty()) {
            m_unpackAfterDup = m_dupActive && m_stack.size() == m_dupDepth;
            if (m_unpackAfterDup)
                m_dupActive = false;
        }
        push(new ASTTuple);
        m_unpackCounts.push_back(operand);
        break;
    case STORE_MAP: {
        NodeRef key = pop();
        NodeRef value = pop();
        if (auto map = m_stack.peek().cast<ASTMap>())
            map->add(key, value);
        else
            broken("Something TERRIBLE happened!\n");
        break;
    }
    case LIST_APPEND:
    case LIST_APPEND_A: {
        NodeRef value = pop();
        NodeRef list = m_stack.peek();
        auto loop = m_curBlock.cast<ASTIterBlock>();
        if (loop && loop->blockType == ASTBlock::BLK_FOR && loop->inComprehension)
            push(new ASTComprehension(value));
        else
            push(new ASTSubscr(list, value));
        break;
    }
    case CALL_FUNCTION:
    case CALL_FUNCTION_VAR:
    case CALL_FUNCTION_KW:
    case CALL_FUNCTION_VAR_KW:
        handleCall(opcode, operand);
        break;
    case PRINT_ITEM:
        append(new ASTPrint(pop(), nullNode));
        break;
    case PRINT_ITEM_TO: {
        NodeRef stream = pop();
        NodeRef value = pop();
        append(new ASTPrint(value, stream));
        break;
    }
    case PRINT_NEWLINE:
        append(new ASTPrint(nullNode, nullNode));
        break;
    case PRINT_NEWLINE_TO:
        // The interpreter takes the stream off the stack here.
        append(new ASTPrint(nullNode, pop()));
        break;
    case EXEC_STMT: {
        NodeRef locals = pop();
        NodeRef globals = pop();
        NodeRef statement = pop();
        append(new ASTExec(statement, globals, locals));
        break;
    }
    case YIELD_VALUE:
        if (m_file.compareVersion(2, 5) >= 0) {
            // From 2.5 on yield is an expression; its statement form pops the
            // sent value with POP_TOP.
            push(new ASTReturn(pop(), ASTReturn::YIELD));
        } else {
            append(new ASTReturn(pop(), ASTReturn::YIELD));
        }
        break;
    case RETURN_VALUE:
        append(new ASTReturn(pop(), ASTReturn::RETURN));
        earlyClose();
        break;
    case RAISE_VARARGS: {
        if (operand > m_stack.size()) {
            broken(nullptr);
            return true;
        }
        std::vector<NodeRef> arguments(size_t(operand > 0 ? operand : 0));
        for (int i = operand - 1; i >= 0; --i)
            arguments[size_t(i)] = pop();
        append(new ASTRaise(arguments));
        earlyClose();
        break;
    }
    case IMPORT_STAR:
        append(new ASTStore(pop(), nullNode));
        break;
    case DELETE_NAME:
    case DELETE_GLOBAL:
    case DELETE_FAST: {
        PycHandle<PycObject> name = opcode == DELETE_FAST && m_file.compareVersion(1, 3) >= 0
            ? m_code->varName(operand)
            : m_code->nameEntry(operand);
        if (opcode == DELETE_GLOBAL)
            m_code->noteGlobalName(name);
        if (!isHiddenName(name))
            append(new ASTDelete(new ASTName(name)));
        break;
    }
    case DELETE_DEREF:
        append(new ASTDelete(cellNode(operand)));
        break;
    case DELETE_ATTR:
        append(new ASTDelete(new ASTBinary(pop(), nameNode(operand), ASTBinary::BIN_ATTR)));
        break;
    case DELETE_SUBSCR: {
        NodeRef key = pop();
        NodeRef container = pop();
        append(new ASTDelete(new ASTSubscr(container, key)));
        break;
    }
    case DELETE_SLICE_0:
    case DELETE_SLICE_1:
    case DELETE_SLICE_2:
    case DELETE_SLICE_3:
        append(new ASTDelete(buildSlice(opcode - DELETE_SLICE_0)));
        break;
    case STORE_SLICE_0:
    case STORE_SLICE_1:
    case STORE_SLICE_2:
    case STORE_SLICE_3: {
        NodeRef target = buildSlice(opcode - STORE_SLICE_0);
        NodeRef value = pop();
        appendStore(value, target);
        break;
    }
    case POP_TOP:
        handlePopTop();
        break;
    case STORE_NAME:
    case STORE_FAST:
    case STORE_GLOBAL:
    case STORE_DEREF:
    case STORE_ATTR:
    case STORE_SUBSCR:
        handleStore(opcode, operand);
        break;
    case JUMP_IF_FALSE:
    case JUMP_IF_TRUE:
    case JUMP_IF_FALSE_OR_POP:
    case JUMP_IF_TRUE_OR_POP:
    case POP_JUMP_IF_FALSE:
    case POP_JUMP_IF_TRUE:
        handleConditionalJump(index);
        break;
    case JUMP_ABSOLUTE:
        handleJumpAbsolute(index);
        break;
    case JUMP_FORWARD:
        handleJumpForwardTo(m_pos + operand, operand == 0);
        break;
    case POP_BLOCK:
        handlePopBlock(index);
        break;
    case END_FINALLY:
        // The one after WITH_CLEANUP ends the with statement that the
        // cleanup already closed, not a try statement around it.
        if (opcodeAt(index - 1) != WITH_CLEANUP)
            handleEndFinally();
        break;
    case SETUP_LOOP:
        handleSetupLoop(index);
        break;
    case SETUP_EXCEPT: {
        auto container = m_curBlock.cast<ASTContainerBlock>();
        if (container && m_needTry && !exceptPartEndsAt(m_pos + operand, container->finallyOffset)) {
            // try: (try: ... except: ...) more ... finally: the try statement
            // inside is only the first statement of the outer try body.
            saveStack();
            openBlock(new ASTBlock(ASTBlock::BLK_TRY, m_curBlock->endOffset, 1));
            container = PycHandle<ASTContainerBlock>();
        }
        if (container) {
            container->exceptOffset = m_pos + operand;
        } else {
            openBlock(new ASTContainerBlock(0, m_pos + operand));
        }
        saveStack();
        openBlock(new ASTBlock(ASTBlock::BLK_TRY, m_pos + operand, 1));
        m_needTry = false;
        break;
    }
    case SETUP_FINALLY:
        openBlock(new ASTContainerBlock(m_pos + operand, 0));
        m_needTry = true;
        break;
    case SETUP_WITH:
        openBlock(new ASTWithBlock(m_pos + operand));
        break;
    case WITH_CLEANUP: {
        NodeRef value = pop();
        if (value) {
            broken("Something TERRIBLE happened!\n");
        } else if (m_curBlock->blockType == ASTBlock::BLK_WITH
            && m_curBlock->endOffset == m_startPos) {
            closeBlock();
        } else {
            std::fprintf(stderr,
                "Something TERRIBLE happened! No matching with block found for "
                "WITH_CLEANUP at %d\n",
                m_startPos);
            m_incomplete = true;
        }
        break;
    }
    case FOR_ITER:
        handleForIter(index);
        break;
    case FOR_LOOP: {
        NodeRef counter = pop();
        NodeRef sequence = pop();
        push(sequence);
        handleForIter(index);
        pop();
        push(sequence);
        push(counter);
        push(nullNode);
        break;
    }
    case BREAK_LOOP:
        append(new ASTKeyword(ASTKeyword::KW_BREAK));
        break;
    case CONTINUE_LOOP:
        append(new ASTKeyword(ASTKeyword::KW_CONTINUE));
        break;
    case GET_ITER:
    case POP_EXCEPT:
    case SET_LINENO:
    case NOP:
        break;
    default:
        return false;
    }
    return true;
}

void Machine::earlyClose()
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
            NodeRef outerTest;
            NodeRef innerTest;
            splitAnd(both, outerTest, innerTest);
            PycHandle<ASTCondBlock> inner(
                new ASTCondBlock(ASTBlock::BLK_IF, cond->endOffset, innerTest, false));
            inner->statements = cond->statements;
            inner->setInitState(cond->initState());
            cond->statements = { inner };
            cond->condition = outerTest;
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

int Machine::keptEndJumps(int index) const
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

int Machine::ifsEndingAt(int goal, int skip) const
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

int Machine::deadCodeAfter(int from) const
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
            && (opcode == JUMP_FORWARD || opcode == JUMP_ABSOLUTE
                || at(i).offset == m_deadReturn))
            return at(i).offset;
    }
    return -1;
}

void Machine::consumeBareExceptHeader()
{
    // except: drops the three exception values the interpreter pushed.
    int i = m_nextIndex;
    if (opcodeAt(i) == POP_TOP && opcodeAt(i + 1) == POP_TOP && opcodeAt(i + 2) == POP_TOP)
        m_nextIndex = i + 3;
}

int Machine::destination(int offset) const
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

bool Machine::sameLanding(int target, int position) const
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

int Machine::finalTarget(int index) const
{
    return destination(targetOf(at(index)));
}

int Machine::realEnd(int end) const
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

void Machine::closeFallThroughBlocks(int index)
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

bool Machine::landsAt(int target, int end) const
{
    if (sameLanding(target, end))
        return true;
    const LoopInfo* loop = innermostLoop();
    return loop && loop->backEdge == end && target == loop->start;
}

bool Machine::endsElse(int elseTarget, int elseEnd) const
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

void Machine::handleSetupLoop(int index)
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

void Machine::handleConditionalJump(int index)
{
    if (tryValueExpression(index))
        return;
    const Instruction& jump = at(index);
    const int opcode = jump.opcode;

    NodeRef condition = m_stack.peek();
    int popped = 0;
    bool negated = false;
    int end = targetOf(jump);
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
    openBlock(block);
}

void Machine::closeUncertainIf()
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

void Machine::handleJumpAbsolute(int index)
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
            if (splitMergedIf(index))
                return;
            int type = m_curBlock->blockType;
            // An if whose test jumps back to the loop: the jump that ends
            // its body goes there too, and what follows it is reached by no
            // jump (the compiler sent the test past it), so it comes after
            // the if statement. (A statement with a body of its own at the
            // end of the if took that jump as its own end; continues that
            // pile up are sorted out where the jumps end.)
            int last = m_curBlock->empty() ? -1 : nodeKind(m_curBlock->statements.back());
            if ((type == ASTBlock::BLK_IF || type == ASTBlock::BLK_ELIF)
                && m_curBlock->uncertainEnd && index + 1 < count()
                && !m_isTarget[size_t(m_pos)] && last >= 0 && last != ASTNode::NODE_BLOCK
                && last != ASTNode::NODE_KEYWORD) {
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
        bool forwardNext = (opcodeAt(nextIndex) == JUMP_FORWARD
                               || opcodeAt(nextIndex) == JUMP_ABSOLUTE)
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

bool Machine::splitMergedIf(int index)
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
    // An enclosing if whose body ends here owns the second jump.
    if (m_blocks.size() >= 2) {
        const BlockRef& parent = m_blocks[m_blocks.size() - 2];
        if ((parent->blockType == ASTBlock::BLK_IF || parent->blockType == ASTBlock::BLK_ELIF)
            && destination(parent->endOffset) == destination(m_curBlock->endOffset))
            return false;
    }
    NodeRef outerTest;
    NodeRef innerTest;
    splitAnd(both, outerTest, innerTest);
    PycHandle<ASTCondBlock> inner(
        new ASTCondBlock(ASTBlock::BLK_IF, cond->endOffset, innerTest, false));
    inner->statements = cond->statements;
    inner->setInitState(cond->initState());
    cond->statements = { inner };
    cond->condition = outerTest;
    return true;
}

void Machine::handleJumpForwardTo(int target, bool toNext)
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
    jumpWalk(true, toNext, target);
    if (m_curBlock->blockType == ASTBlock::BLK_EXCEPT)
        m_curBlock->endOffset = target;
}

void Machine::jumpWalk(bool forward, bool toNext, int target)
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

void Machine::handlePopBlock(int index)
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

bool Machine::exceptPartEndsAt(int handlers, int finallyOffset) const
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

int Machine::handlersExit(int from, int end, bool& joins) const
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

void Machine::handleEndFinally()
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

void Machine::handleForIter(int index)
{
    NodeRef iterable = pop();
    BlockRef top = m_curBlock;
    // Only the header that SETUP_LOOP opened turns into a for loop.
    bool header = top->blockType == ASTBlock::BLK_WHILE && top->empty()
        && (top->initState() == 3 || at(index).opcode == FOR_LOOP);
    if (header && at(index).opcode == FOR_ITER) {
        // for x in [y for y in z]: the comprehension comes first.
        auto list = m_stack.peek().cast<ASTList>();
        if (list && list->kind == ASTNode::NODE_LIST_DISPLAY && list->items.empty()) {
            int endIndex = 0;
            NodeRef comprehension
                = readComprehension(index, iterable, ASTComprehension::LIST, endIndex);
            if (comprehension && opcodeAt(endIndex) == GET_ITER) {
                pop();
                push(comprehension);
                m_nextIndex = endIndex;
                return;
            }
        }
    }
    if (!header) {
        // A list comprehension (its loop has no SETUP_LOOP).
        auto list = m_stack.peek().cast<ASTList>();
        if (list && list->items.empty() && at(index).opcode == FOR_ITER) {
            int endIndex = 0;
            NodeRef comprehension
                = readComprehension(index, iterable, ASTComprehension::LIST, endIndex);
            if (comprehension) {
                pop();
                push(comprehension);
                m_nextIndex = endIndex;
                return;
            }
        }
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

void Machine::handleMakeFunction(int opcode, int operand)
{
    PycHandle<ASTFunction> function;
    if (m_file.majorVersion >= 3) {
        // 3.x packs three counts: positional defaults, keyword-only defaults
        // (name, value pairs) and annotations; 3.3 adds the qualified name.
        if (m_file.compareVersion(3, 3) >= 0)
            pop();
        NodeRef code = pop();
        if (opcode == MAKE_CLOSURE)
            pop();
        int annotations = (operand >> 16) & 0x7FFF;
        if (annotations > 0) {
            for (int i = 0; i < annotations; ++i)
                pop();
            m_incomplete = true; // annotations are not written
        }
        int keywordDefaults = (operand >> 8) & 0xFF;
        std::deque<std::pair<NodeRef, NodeRef>> keywords;
        for (int i = 0; i < keywordDefaults; ++i) {
            NodeRef value = pop();
            NodeRef name = pop();
            keywords.emplace_front(name, value);
        }
        int count = operand & 0xFF;
        std::vector<NodeRef> defaults;
        defaults.resize(size_t(count));
        for (int i = count - 1; i >= 0; --i)
            defaults[size_t(i)] = pop();
        function = new ASTFunction(code, defaults);
        function->kwDefaults.assign(keywords.begin(), keywords.end());
    } else {
        NodeRef code = pop();
        if (opcode == MAKE_CLOSURE)
            pop(); // the tuple of closure cells
        int count = operand > 0 ? operand : 0;
        if (count > m_stack.size()) {
            broken(nullptr);
            count = m_stack.size();
        }
        std::vector<NodeRef> defaults;
        defaults.resize(size_t(count));
        for (int i = count - 1; i >= 0; --i)
            defaults[size_t(i)] = pop();
        function = new ASTFunction(code, defaults);
    }
    push(function);
}

PycHandle<PycCode> codeOfFunction(const NodeRef& node)
{
    auto function = node.cast<ASTFunction>();
    if (!function)
        return PycHandle<PycCode>();
    auto object = function->code.cast<ASTObject>();
    return object ? object->object.cast<PycCode>() : PycHandle<PycCode>();
}

void Machine::handleCall(int opcode, int operand)
{
    NodeRef starArg;
    NodeRef doubleStarArg;
    if (opcode == CALL_FUNCTION_VAR) {
        starArg = pop();
    } else if (opcode == CALL_FUNCTION_KW) {
        doubleStarArg = pop();
    } else if (opcode == CALL_FUNCTION_VAR_KW) {
        doubleStarArg = pop();
        starArg = pop();
    }
    int positionalCount = operand & 0xFF;
    int keywordCount = (operand >> 8) & 0xFF;
    std::deque<ASTCall::Keyword> keywords;
    for (int i = 0; i < keywordCount; ++i) {
        NodeRef value = pop();
        NodeRef key = pop();
        keywords.emplace_front(key, value);
    }
    std::deque<NodeRef> positional;
    for (int i = 0; i < positionalCount; ++i)
        positional.push_front(pop());
    NodeRef callee = pop();

    if (opcode == CALL_FUNCTION && positionalCount == 1 && keywordCount == 0) {
        // A generator expression or a set or dict comprehension: its code
        // object is called with the iterator of the outermost loop.
        if (auto code = codeOfFunction(callee)) {
            auto name = code->nameString();
            int form = -1;
            if (name && name->equalsText("<genexpr>"))
                form = ASTComprehension::GENERATOR;
            else if (name && name->equalsText("<setcomp>"))
                form = ASTComprehension::SET;
            else if (name && name->equalsText("<dictcomp>"))
                form = ASTComprehension::DICT;
            else if (name && name->equalsText("<listcomp>"))
                form = ASTComprehension::LIST;
            if (form >= 0) {
                Machine inner(code, m_file);
                NodeRef comprehension = inner.readComprehensionCode(form, positional.front());
                if (comprehension) {
                    push(comprehension);
                    return;
                }
            }
        }
        // A decorator: a def or class passed to a call is written with it.
        NodeRef argument = positional.front();
        auto function = argument.cast<ASTFunction>();
        auto code = codeOfFunction(argument);
        bool lambda = code && code->nameString() && code->nameString()->equalsText("<lambda>");
        if (function && code && !lambda) {
            function->decorators.insert(function->decorators.begin(), callee);
            push(function);
            return;
        }
        if (auto classNode = argument.cast<ASTClass>()) {
            classNode->decorators.insert(classNode->decorators.begin(), callee);
            push(classNode);
            return;
        }
    }

    PycHandle<ASTCall> call(
        new ASTCall(callee, std::vector<NodeRef>(positional.begin(), positional.end()),
            std::vector<ASTCall::Keyword>(keywords.begin(), keywords.end())));
    call->setStarArg(starArg);
    call->setDoubleStarArg(doubleStarArg);
    push(call);
}

bool Machine::startsSwap(int rotIndex, int count)
{
    if (m_stack.size() < count || !m_unpackCounts.empty())
        return false;
    int next = opcodeAt(rotIndex + 1);
    bool store = next == STORE_NAME || next == STORE_FAST || next == STORE_GLOBAL
        || next == STORE_DEREF || next == UNPACK_SEQUENCE || next == LOAD_NAME || next == LOAD_FAST
        || next == LOAD_GLOBAL || next == LOAD_DEREF;
    if (!store)
        return false;
    std::vector<NodeRef> values(static_cast<size_t>(count));
    for (int i = count - 1; i >= 0; --i)
        values[size_t(i)] = m_stack.peekAt(count - 1 - i);
    for (const NodeRef& value : values) {
        auto binary = value.cast<ASTBinary>();
        if (binary && binary->isInplace())
            return false;
    }
    for (int i = 0; i < count; ++i)
        pop();
    push(new ASTTuple(values));
    push(new ASTTuple);
    m_unpackCounts.push_back(count);
    return true;
}

void Machine::handlePopTop()
{
    NodeRef value = pop();
    if (m_curBlock->initState() == 0) {
        if (auto with = m_curBlock.cast<ASTWithBlock>())
            with->setContextExpr(value);
        else
            m_curBlock->markInitialised();
        return;
    }
    int kind = nodeKind(value);
    // The stream left by print >>f, x, and leftovers of exception matching
    // are not statements; every other value is an expression statement.
    if (!value || kind == ASTNode::NODE_LOCALS
        || (kind == ASTNode::NODE_COMPARE
            && value.cast<ASTCompare>()->op == ASTCompare::CMP_EXCEPTION)
        || (m_index > 0 && at(m_index - 1).opcode == PRINT_ITEM_TO))
        return;
    if (m_file.compareVersion(2, 5) < 0
        && (kind == ASTNode::NODE_BINARY || kind == ASTNode::NODE_NAME))
        return;
    append(value);
    auto loop = m_curBlock.cast<ASTIterBlock>();
    if (loop && loop->blockType == ASTBlock::BLK_FOR && loop->inComprehension
        && kind == ASTNode::NODE_CALL) {
        auto call = value.cast<ASTCall>();
        if (!call->positional.empty())
            push(new ASTComprehension(call->positional.front()));
    }
}

void Machine::handleStore(int opcode, int operand)
{
    bool plainName = false;
    bool allowImport = false;
    PycHandle<PycObject> name;
    switch (opcode) {
    case STORE_NAME:
        name = m_code->nameEntry(operand);
        plainName = true;
        allowImport = true;
        break;
    case STORE_FAST:
        name = m_file.compareVersion(1, 3) < 0 ? m_code->nameEntry(operand)
                                               : m_code->varName(operand);
        plainName = true;
        // A from-import inside a function stores into fast locals.
        allowImport = true;
        break;
    case STORE_GLOBAL:
        name = m_code->nameEntry(operand);
        m_code->noteGlobalName(name);
        plainName = true;
        allowImport = true;
        break;
    case STORE_DEREF:
        name = m_code->cellName(operand);
        plainName = true;
        allowImport = true;
        break;
    default:
        break;
    }

    if (!m_unpackCounts.empty()) {
        NodeRef target;
        if (opcode == STORE_ATTR) {
            NodeRef object = pop();
            target = new ASTBinary(object, nameNode(operand), ASTBinary::BIN_ATTR);
        } else if (opcode == STORE_SUBSCR) {
            NodeRef key = pop();
            NodeRef container = pop();
            target = new ASTSubscr(container, key);
        } else {
            target = new ASTName(name);
        }
        auto tuple = m_stack.peek().cast<ASTTuple>();
        if (!tuple) {
            broken("Something TERRIBLE happened!\n");
            m_unpackCounts.clear();
            return;
        }
        tuple->add(target);
        --m_unpackCounts.back();
        // A finished inner target list becomes an item of the one around
        // it: a, (b, c) = x.
        while (!m_unpackCounts.empty() && m_unpackCounts.back() == 0) {
            m_unpackCounts.pop_back();
            NodeRef finished = pop();
            if (m_unpackCounts.empty()) {
                NodeRef value = pop();
                bool chainHead = m_unpackAfterDup;
                m_unpackAfterDup = false;
                finishStore(value, finished, false, false);
                if (chainHead && !m_curBlock->statements.empty()) {
                    m_chain = m_curBlock->statements.back().cast<ASTStore>();
                    m_chainDepth = m_stack.size();
                    m_chainBase = m_chainDepth - 1;
                }
                break;
            }
            auto outer = m_stack.peek().cast<ASTTuple>();
            if (!outer) {
                broken("Something TERRIBLE happened!\n");
                m_unpackCounts.clear();
                return;
            }
            outer->add(finished);
            --m_unpackCounts.back();
        }
        return;
    }

    switch (opcode) {
    case STORE_ATTR: {
        NodeRef object = pop();
        NodeRef value = pop();
        finishStore(
            value, new ASTBinary(object, nameNode(operand), ASTBinary::BIN_ATTR), false, false);
        return;
    }
    case STORE_SUBSCR: {
        NodeRef key = pop();
        NodeRef container = pop();
        NodeRef value = pop();
        if (auto map = container.cast<ASTMap>()) {
            map->add(key, value);
            return;
        }
        finishStore(value, new ASTSubscr(container, key), false, false);
        return;
    }
    default:
        break;
    }
    NodeRef value = pop();
    if (plainName && isHiddenName(name))
        return;
    finishStore(value, new ASTName(name), plainName, allowImport);
}

void Machine::finishStore(NodeRef value, NodeRef target, bool plainName, bool allowImport)
{
    auto loop = m_curBlock.cast<ASTIterBlock>();
    if (loop && loop->blockType == ASTBlock::BLK_FOR && loop->initState() == 0) {
        loop->setTarget(target);
        return;
    }
    if (allowImport) {
        if (auto import = m_stack.peek().cast<ASTImport>()) {
            if (nodeKind(value) == ASTNode::NODE_NAME) {
                import->addStore(new ASTStore(value, target));
                return;
            }
        }
    }
    auto with = m_curBlock.cast<ASTWithBlock>();
    if (with && with->initState() == 0) {
        with->setContextExpr(value);
        with->setAsTarget(target);
        return;
    }
    (void)plainName;
    appendStore(value, target);
}

void Machine::appendStore(NodeRef value, NodeRef target)
{
    // a = b = value: DUP_TOP keeps a copy of the value for the next target;
    // the last target takes the last copy, which ends the chain.
    const int depth = m_stack.size();
    const bool fromDup = m_dupActive && depth == m_dupDepth - 1 && value == m_dupNode;
    if (m_chain && m_chain->value == value && (fromDup || depth == m_chainDepth - 1)
        && !m_curBlock->statements.empty() && m_curBlock->statements.back() == m_chain) {
        m_chain->moreTargets.push_back(target);
        m_chainDepth = depth;
        if (fromDup)
            m_dupActive = false;
        if (depth <= m_chainBase)
            m_chain = PycHandle<ASTStore>();
        return;
    }
    PycHandle<ASTStore> store(new ASTStore(value, target));
    append(store);
    if (fromDup) {
        m_chain = store;
        m_chainDepth = depth;
        m_chainBase = depth - 1;
        m_dupActive = false;
    } else {
        m_chain = PycHandle<ASTStore>();
    }
}

} // namespace

PycHandle<ASTNodeList> buildAst(PycHandle<PycCode> code, PycCodeFile& file)
{
    if (!code) {
        treeComplete = false;
        return new ASTNodeList;
    }
    Machine machine(code, file);
    return machine.run();
}

NodeRef tupleParameter(PycHandle<PycCode> code, PycCodeFile& file, int index)
{
    if (!code)
        return nullNode;
    Machine machine(code, file);
    return machine.readTupleParameter(index);
}

namespace {

bool isStringConstant(const PycHandle<PycObject>& object)
{
    int type = objectType(object);
    return type == 's' || type == 't' || type == 'u' || type == 'R';
}

// The value of a lambda whose body came out as statements: the compiler
// turns "a if c else b" there into an if statement with two returns, as
// the jump that joined the two values went to the return. nullNode when
// the statements are of another form.
NodeRef lambdaValue(const std::vector<NodeRef>& statements, size_t from)
{
    if (from >= statements.size())
        return nullNode;
    auto orNone = [](NodeRef value) { return value ? value : NodeRef(new ASTObject(noneObject)); };
    const NodeRef& first = statements[from];
    auto returned = first.cast<ASTReturn>();
    if (returned && returned->kind == ASTNode::NODE_RETURN) {
        if (from + 1 != statements.size() || returned->returnKind != ASTReturn::RETURN)
            return nullNode;
        return orNone(returned->value);
    }
    auto test = first.cast<ASTCondBlock>();
    if (!test || test->kind != ASTNode::NODE_BLOCK || test->blockType != ASTBlock::BLK_IF)
        return nullNode;
    NodeRef value = lambdaValue(test->statements, 0);
    if (!value)
        return nullNode;
    NodeRef otherwise;
    auto elseBlock = from + 1 < statements.size() ? statements[from + 1].cast<ASTBlock>()
                                                  : PycHandle<ASTBlock>();
    if (elseBlock && elseBlock->kind == ASTNode::NODE_BLOCK
        && elseBlock->blockType == ASTBlock::BLK_ELSE) {
        if (from + 2 != statements.size())
            return nullNode;
        otherwise = lambdaValue(elseBlock->statements, 0);
    } else {
        otherwise = lambdaValue(statements, from + 1);
    }
    if (!otherwise)
        return nullNode;
    NodeRef condition = test->condition;
    if (test->negated)
        condition = new ASTUnary(condition, ASTUnary::UN_NOT);
    return new ASTTernary(condition, value, otherwise);
}

void writeGlobals(const PycHandle<PycCode>& code)
{
    if (code->globalNames.empty())
        return;
    writeIndent(indentLevel + 1);
    std::FILE* out = outputStream();
    std::fputs("global ", out);
    for (size_t i = 0; i < code->globalNames.size(); ++i) {
        if (i > 0)
            std::fputs(", ", out);
        auto name = code->globalNames[i].cast<PycString>();
        std::fputs(name ? name->text() : "", out);
    }
    std::fputs("\n", out);
}

} // namespace

void decompileCode(PycHandle<PycCode> code, PycCodeFile& file)
{
    if (!code) {
        treeComplete = false;
        return;
    }
    // A def header is consumed by the body that follows it and by nothing
    // else: state of one code object never carries over to the next.
    const bool defBody = defHeaderPending;
    defHeaderPending = false;
    const bool outerComplete = treeComplete;
    const bool lambdaBody = inLambdaBody;
    const bool outerUnicodeLiterals = unicodeLiterals;
    // The future flag that makes plain literals unicode (2.6 and later).
    unicodeLiterals = file.majorVersion == 2 && (code->flags & 0x20000);

    PycHandle<ASTNodeList> tree = buildAst(code, file);
    const bool built = treeComplete;
    auto& statements = tree->statements;

    if (built && !statements.empty()) {
        auto first = statements.front().cast<ASTStore>();
        if (first) {
            auto source = first->value.cast<ASTName>();
            auto destination = first->target.cast<ASTName>();
            if (source && destination && source->name && destination->name
                && source->name->equalsText("__name__")
                && destination->name->equalsText("__module__"))
                tree->dropFirstStatement();
        }
    }
    // A lambda's return is its expression, even when that is None (a
    // generator lambda drops its expression's value and returns None).
    if (built && !statements.empty() && (!lambdaBody || (code->flags & PycCode::CO_GENERATOR))) {
        auto last = statements.back().cast<ASTReturn>();
        if (last && last->returnKind == ASTReturn::RETURN
            && (!last->value || nodeKind(last->value) == ASTNode::NODE_LOCALS))
            tree->dropLastStatement();
    }
    if (built && lambdaBody && !(code->flags & PycCode::CO_GENERATOR) && statements.size() > 1) {
        if (NodeRef value = lambdaValue(statements, 0))
            statements = { new ASTReturn(value, ASTReturn::RETURN) };
    }
    // The unpacking of tuple parameters is written in the def header.
    while (!statements.empty()) {
        auto store = statements.front().cast<ASTStore>();
        auto source = store ? store->value.cast<ASTName>() : PycHandle<ASTName>();
        if (!source || !source->name || source->name->data.compare(0, 1, ".") != 0
            || nodeKind(store->target) != ASTNode::NODE_TUPLE)
            break;
        tree->dropFirstStatement();
    }
    // A module or class docstring is the store of a string to __doc__ as
    // the first statement.
    if (!defBody && !lambdaBody && !statements.empty()) {
        auto first = statements.front().cast<ASTStore>();
        auto target = first ? first->target.cast<ASTName>() : PycHandle<ASTName>();
        auto value = first ? first->value.cast<ASTObject>() : PycHandle<ASTObject>();
        if (target && target->name && target->name->equalsText("__doc__") && value
            && isStringConstant(value->object) && first->moreTargets.empty())
            first->docstring = true;
    }
    // A function's docstring is its first constant.
    PycHandle<ASTStore> functionDoc;
    if (defBody && code->constantCount() > 0 && isStringConstant(code->constant(0))) {
        functionDoc = new ASTStore(
            new ASTObject(code->constant(0)), new ASTName(new PycString("__doc__", 't')));
        functionDoc->docstring = true;
    }
    if (statements.empty() && !functionDoc)
        statements.push_back(new ASTNode(ASTNode::NODE_PASS));

    printLineOpen = false;
    treeComplete = true;
    if (functionDoc || !code->globalNames.empty()) {
        // The docstring and the future imports come first, then the global
        // declaration.
        std::vector<NodeRef> head;
        if (functionDoc)
            head.push_back(functionDoc);
        size_t taken = 0;
        while (taken < statements.size()) {
            const NodeRef& statement = statements[taken];
            auto store = statement.cast<ASTStore>();
            auto import = statement.cast<ASTImport>();
            auto module = import ? import->moduleName.cast<ASTName>() : PycHandle<ASTName>();
            bool docstring = store && store->docstring && taken == 0;
            bool future = module && module->name && module->name->equalsText("__future__");
            if (!docstring && !future)
                break;
            head.push_back(statement);
            ++taken;
        }
        if (!head.empty())
            printNode(new ASTNodeList(head), file);
        statements.erase(statements.begin(), statements.begin() + long(taken));
        writeGlobals(code);
    }
    if (!statements.empty())
        printNode(tree, file);
    const bool complete = built && treeComplete;
    if (!complete && !lambdaBody) {
        writeIndent(indentLevel + 1);
        std::fputs("# WARNING: Codeloom incomplete\n", outputStream());
    }
    unicodeLiterals = outerUnicodeLiterals;
    // An incomplete lambda makes the statement around it incomplete.
    treeComplete = outerComplete && (complete || !lambdaBody);
}
