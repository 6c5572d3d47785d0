/*
 * Decodes a code object's bytecode into an instruction table and then walks it, turning values
 * into tree nodes on a simulated stack and statements into nested blocks. The constructor prepares
 * the tables that look-ahead needs: offset to index, jump targets, and the slot names of old
 * files. The run loop first closes or opens the blocks that the current position calls for, then
 * lets handle act on the instruction. m_blocks and m_curBlock must change together, and so must
 * m_history and m_historyEntries, which is why the helpers here do both. Failures set
 * m_incomplete, and the loop's end turns that into treeComplete.
 */
#include "StackMachine.h"

#include "ASTBinary.h"
#include "ASTCondBlock.h"
#include "PycBuffer.h"
#include "PycDict.h"
#include "PycInt.h"
#include "PycOpcodes.h"
#include "SourcePrinter.h"

#include <algorithm>

using namespace Pyc;

// A name that is not a string is not hidden, and one shorter than two characters compares as
// unequal, so "_" alone is an ordinary name.
bool StackMachine::isHiddenName(const PycHandle<PycObject>& name)
{
    auto string = name.cast<PycString>();
    return string && string->data.compare(0, 2, "_[") == 0;
}

bool StackMachine::nameIs(const PycHandle<PycObject>& name, const char* text)
{
    auto string = name.cast<PycString>();
    return string && string->equalsText(text);
}

int StackMachine::binaryOperator(int opcode)
{
    switch (opcode) {
    case BINARY_POWER:
        return ASTBinary::BIN_POWER;
    case BINARY_MULTIPLY:
        return ASTBinary::BIN_MULTIPLY;
    // Both kinds of division are written / in source, so they share one node operator; the
    // in-place pair below does the same.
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
    // The -1 also serves isExpressionOpcode, which takes any result from 0 up as an operator.
    default:
        return -1;
    }
}

// Instructions that only compute values: a stretch made of them (and of
// jumps) can be an expression.
bool StackMachine::isExpressionOpcode(int opcode)
{
    // In-place operators belong to statements such as a += b, so they must not pass here. The
    // bound keeps out those numbered from INPLACE_ADD on, and two more are refused by name. The
    // switch repeats the plain operators so that one numbered at or above the bound is still
    // accepted.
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
    case BINARY_CALL:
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
    // STORE_MAP adds an entry to a dict display being built, so despite its name it is part of an
    // expression.
    case STORE_MAP:
    case BUILD_FUNCTION:
    case MAKE_FUNCTION:
    case MAKE_CLOSURE:
    case LOAD_CLOSURE:
    case LOAD_CONST:
    case LOAD_NAME:
    case LOAD_LOCAL:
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

// The initialisers read m_code, not the parameter, which has been moved from; m_code must
// therefore stay declared before m_bytes and m_stack. A missing code string gives length 0 and no
// instructions.
StackMachine::StackMachine(PycHandle<PycCode> code, PycCodeFile& file)
    : m_code(std::move(code))
    , m_file(file)
    , m_bytes(m_code->codeString())
    , m_stack(file.majorVersion == 1 ? 20 : m_code->stackSize)
{
    // Decode the whole bytecode once, so that handlers can look ahead.
    m_codeLength = m_bytes ? m_bytes->length() : 0;
    // One entry for each byte offset and one for the end. Offsets inside an instruction keep -1,
    // which exposes a jump into an operand: a 3-byte instruction followed by a 1-byte one gives 0,
    // -1, -1, 1, -1. The end entry is not read, because indexOf answers that offset itself.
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
    m_outside.offset = m_codeLength;
    m_outside.next = m_codeLength;
    // Before 1.3 the fast locals of a function are the slots of a
    // dictionary constant (name to slot number) that its RESERVE_FAST names.
    int first = 0;
    // This stops even when the code holds nothing else, since opcodeAt gives -1 past the end.
    while (opcodeAt(first) == SET_LINENO)
        ++first;
    if (m_file.compareVersion(1, 3) < 0 && opcodeAt(first) == RESERVE_FAST) {
        if (auto slots = m_code->constant(at(first).operand).cast<PycDict>()) {
            // Inverts the dictionary: {"b": 1, "a": 0} becomes the list a, b. Slot numbers outside
            // the list are ignored, and fastName falls back to the name table for a slot left
            // empty.
            m_slotNames.resize(slots->keys.size());
            for (size_t i = 0; i < slots->keys.size() && i < slots->values.size(); ++i) {
                auto slot = slots->values[i].cast<PycInt>();
                if (slot && slot->value >= 0 && size_t(slot->value) < m_slotNames.size())
                    m_slotNames[size_t(slot->value)] = slots->keys[i];
            }
        }
    }
    // A target may be the very end of the code, hence the extra entry. A relative operand counts
    // from the next instruction: a forward jump of 4 whose next offset is 9 marks 13.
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
        // A jump to the LOAD_CONST makes the final return reachable, and then m_deadReturn keeps
        // its -1.
        bool reached = false;
        for (const Instruction& in : m_ins)
            if ((isRelativeJump(in.opcode) || isAbsoluteJump(in.opcode)) && targetOf(in) == offset)
                reached = true;
        if (!reached)
            m_deadReturn = offset;
    }
}

// Goes back to the latest saved stack and uses that copy up. The count is lowered before the pop,
// while the copy's size can still be read.
void StackMachine::restoreStack()
{
    if (m_history.empty()) {
        broken(nullptr);
        return;
    }
    m_historyEntries -= size_t(m_history.back().size());
    m_stack = m_history.back();
    m_history.pop_back();
}

// Forgets the latest saved copy but keeps the current stack, for a block that ends without going
// back to its starting values.
void StackMachine::dropStack()
{
    if (m_history.empty()) {
        broken(nullptr);
        return;
    }
    m_historyEntries -= size_t(m_history.back().size());
    m_history.pop_back();
}

bool StackMachine::popValues(int count, std::vector<NodeRef>& values)
{
    if (count > m_stack.size()) {
        broken(nullptr);
        return false;
    }
    // Filling from the back keeps source order: with a, b, c on the stack, a count of 2 gives b, c
    // and leaves a. A negative count gives an empty list and succeeds.
    values.assign(size_t(std::max(count, 0)), nullNode);
    for (int i = count - 1; i >= 0; --i)
        values[size_t(i)] = pop();
    return true;
}

void StackMachine::openBlock(BlockRef block)
{
    m_blocks.push_back(block);
    m_curBlock = std::move(block);
}

void StackMachine::closeBlock()
{
    // The main block at the bottom must stay open, because run takes the finished statements from
    // it.
    if (m_blocks.size() <= 1) {
        broken(nullptr);
        return;
    }
    BlockRef block = m_blocks.back();
    m_blocks.pop_back();
    m_curBlock = m_blocks.back();
    // An else part that holds nothing (after an if that ends with a raise,
    // up to 2.5) is no statement.
    if (block->blockType == ASTBlock::BLK_ELSE && block->empty())
        return;
    // A block joins its parent only now, when m_curBlock is already the parent.
    m_curBlock->addStatement(block);
}

// Unlike closeBlock, this leaves the block out of its parent, so the caller decides whether to
// keep it. The result is empty when only the main block is open.
StackMachine::BlockRef StackMachine::removeBlock()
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

void StackMachine::append(NodeRef statement)
{
    m_curBlock->addStatement(std::move(statement));
}

PycHandle<ASTNodeList> StackMachine::run()
{
    m_code->globalNames.clear();
    BlockRef main(new ASTBlock(ASTBlock::BLK_MAIN, 0, 0));
    main->markInitialised();
    openBlock(main);

    // The arguments a function of 1.0 to 1.4 unpacks are its parameters,
    // which the def header shows.
    std::vector<NodeRef> parameters;
    NodeRef rest;
    // The -1 for code without such unpacking becomes 0, the first instruction.
    m_index = std::max(0, readArgumentUnpacking(parameters, rest));
    while (m_index < count()) {
        const Instruction in = at(m_index);
        m_startPos = in.offset;
        m_pos = in.next;
        // Set before handle runs, so that a handler which reads ahead can move it past what it
        // consumed.
        m_nextIndex = m_index + 1;
        int opcode = in.opcode;

        if (m_needTry && opcode != SETUP_EXCEPT) {
            m_needTry = false;
            // The copy saved here must be taken off m_history when the try part ends; one left
            // over marks the result incomplete.
            saveStack();
            openBlock(new ASTBlock(ASTBlock::BLK_TRY, m_curBlock->endOffset, 1));
        } else if (m_elsePop && opcode != JUMP_FORWARD && opcode != JUMP_ABSOLUTE
            && !isConditionalJump(opcode) && opcode != POP_BLOCK) {
            // m_pos is already the end of this instruction, so a block ending at its start counts
            // as passed: with an instruction from 12 to 15, a block ending at 12 closes and one
            // ending at 15 stays open.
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
            // Three POP_TOPs discard the exception's type, value and traceback, which is how an
            // except without a type begins. The old handler's stack copy is exchanged for a fresh
            // one, and a handler without statements is not added.
            BlockRef done = removeBlock();
            dropStack();
            if (done && !done->empty())
                append(done);
            saveStack();
            // m_curBlock is the enclosing block by now, so the new handler takes over its end.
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
            // Set directly, because this return bypasses the final checks that would derive it
            // from m_incomplete.
            treeComplete = false;
            return new ASTNodeList(m_curBlock->statements);
        }

        if (m_historyEntries > maxHistoryEntries) {
            std::fputs("Blocks keep more values than the code can hold\n", stderr);
            m_incomplete = true;
            // Leaving the loop, not the method, still closes the open blocks and returns what was
            // gathered.
            break;
        }
        m_index = m_nextIndex;
        m_pos = offsetOf(m_index);
        m_startPos = m_pos;
        int type = m_curBlock->blockType;
        // Only noted here, since whether the block closes at once depends on the next opcode,
        // which the following turn examines.
        m_elsePop
            = (type == ASTBlock::BLK_IF || type == ASTBlock::BLK_ELSE || type == ASTBlock::BLK_ELIF)
            && m_curBlock->endOffset == m_pos;
    }

    if (!m_history.empty()) {
        std::fputs("Warning: Stack history is not empty!\n", stderr);
        m_history.clear();
        m_historyEntries = 0;
        m_incomplete = true;
    }
    if (m_blocks.size() > 1) {
        std::fputs("Warning: block stack is not empty!\n", stderr);
        // Closing from the innermost outwards carries the gathered statements up into the main
        // block.
        while (m_blocks.size() > 1)
            closeBlock();
        m_incomplete = true;
    }
    checkExpressionWork(); // a budget spent by the last measure still counts
    treeComplete = !m_incomplete;
    return new ASTNodeList(m_blocks.front()->statements);
}

void StackMachine::closeEndedBlocks()
{
    BlockRef block = m_curBlock;
    // Several blocks can end together: two ifs ending at 12 both close when m_pos is 15, while a
    // loop ending at 40 stops the walk.
    while (block->endOffset < m_pos) {
        if (block->blockType == ASTBlock::BLK_MAIN)
            break;
        if (block->blockType != ASTBlock::BLK_CONTAINER) {
            // An end of 0 means no end is known, so position alone cannot close the block.
            if (block->endOffset == 0)
                break;
            // A container has no saved stack of its own, so dropping one for it would take the
            // copy of another block.
            dropStack();
        }
        closeBlock();
        block = m_curBlock;
    }
}
