#include "ASTBuilder.h"

#include "ASTBinary.h"
#include "ASTBlock.h"
#include "ASTCall.h"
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
#include "ASTSlice.h"
#include "ASTStore.h"
#include "ASTSubscr.h"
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

bool isHiddenName(const PycHandle<PycObject>& name)
{
    auto string = name.cast<PycString>();
    return string && string->data.compare(0, 2, "_[") == 0;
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

int blockTypeOf(const BlockRef& block)
{
    return block ? block->blockType : -1;
}

// One run of the stack machine over one code object.
class Machine {
public:
    Machine(PycHandle<PycCode> code, PycCodeFile& file);
    PycHandle<ASTNodeList> run();

private:
    // Value stack helpers.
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

    // Block helpers.
    void openBlock(BlockRef block);
    void closeBlock();
    BlockRef removeBlock();
    void append(NodeRef statement) { m_curBlock->addStatement(std::move(statement)); }

    // Something the machine could not rebuild exactly.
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

    bool handle(int opcode, int operand);
    void handleConditionalJump(int opcode, int operand);
    void handleJumpAbsolute(int operand);
    void handleJumpForward(int operand);
    void jumpWalk(int opcode, int operand, int target);
    void handlePopBlock();
    void handleEndFinally();
    void handleForIter(NodeRef iterable, bool oldLoop);
    void handleCall(int opcode, int operand);
    void handleStore(int opcode, int operand);
    void finishStore(NodeRef value, NodeRef target, bool plainName, bool allowImport);
    void handlePopTop();
    void earlyClose();
    void closeEndedBlocks();
    NodeRef buildSlice(int kind);

    PycHandle<PycCode> m_code;
    PycCodeFile& m_file;
    PycHandle<PycString> m_bytes;
    PycBuffer m_source;

    NodeStack m_stack;
    std::deque<NodeStack> m_history;
    std::deque<BlockRef> m_blocks;
    BlockRef m_curBlock;
    bool m_needTry = false;
    bool m_elsePop = false;
    // Targets still expected by each pending tuple unpacking, innermost last.
    std::vector<int> m_unpackCounts;
    int m_pos = 0;
    int m_startPos = 0;
    bool m_incomplete = false;
};

Machine::Machine(PycHandle<PycCode> code, PycCodeFile& file)
    : m_code(std::move(code))
    , m_file(file)
    , m_bytes(m_code->codeString())
    , m_source(m_bytes ? m_bytes->data.data() : nullptr, m_bytes ? m_bytes->length() : 0)
    , m_stack(file.majorVersion == 1 ? 20 : m_code->stackSize)
{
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

PycHandle<ASTNodeList> Machine::run()
{
    m_code->globalNames.clear();
    BlockRef main(new ASTBlock(ASTBlock::BLK_MAIN, 0, 0));
    main->markInitialised();
    openBlock(main);

    int opcode = 0;
    int operand = 0;
    while (!m_source.exhausted()) {
        nextInstruction(m_source, m_file, opcode, operand, m_pos);

        if (m_needTry && opcode != SETUP_EXCEPT) {
            m_needTry = false;
            saveStack();
            BlockRef tryBlock(new ASTBlock(ASTBlock::BLK_TRY, m_curBlock->endOffset, 1));
            openBlock(tryBlock);
        } else if (m_elsePop && opcode != JUMP_FORWARD && opcode != JUMP_IF_FALSE
            && opcode != JUMP_IF_TRUE && opcode != JUMP_IF_FALSE_OR_POP
            && opcode != JUMP_IF_TRUE_OR_POP && opcode != POP_JUMP_IF_FALSE
            && opcode != POP_JUMP_IF_TRUE && opcode != POP_BLOCK) {
            closeEndedBlocks();
        }

        if (!handle(opcode, operand)) {
            std::fprintf(stderr, "Unsupported opcode: %s\n", opcodeText(opcode & 0xFF));
            treeComplete = false;
            return new ASTNodeList(m_curBlock->statements);
        }

        m_startPos = m_pos;
        int type = blockTypeOf(m_curBlock);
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

bool Machine::handle(int opcode, int operand)
{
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
    case BUILD_LIST: {
        std::vector<NodeRef> items(size_t(operand > 0 ? operand : 0));
        for (int i = operand - 1; i >= 0; --i)
            items[size_t(i)] = pop();
        if (opcode == BUILD_TUPLE)
            push(new ASTTuple(items));
        else
            push(new ASTList(items));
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
    case MAKE_CLOSURE: {
        NodeRef codeNode = pop();
        std::vector<NodeRef> defaults(size_t(operand > 0 ? operand : 0));
        for (int i = operand - 1; i >= 0; --i)
            defaults[size_t(i)] = pop();
        push(new ASTFunction(codeNode, defaults));
        break;
    }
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
    case LOAD_NAME:
    case LOAD_GLOBAL:
        push(nameNode(operand));
        break;
    case LOAD_FAST:
        push(varNode(operand));
        break;
    case LOAD_DEREF:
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
    case ROT_TWO: {
        NodeRef a = pop();
        NodeRef b = pop();
        push(a);
        push(b);
        break;
    }
    case ROT_THREE: {
        NodeRef a = pop();
        NodeRef b = pop();
        NodeRef c = pop();
        push(a);
        push(c);
        push(b);
        break;
    }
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
        append(new ASTPrint(nullNode, m_stack.peek()));
        break;
    case EXEC_STMT: {
        NodeRef locals = pop();
        NodeRef globals = pop();
        NodeRef statement = pop();
        append(new ASTExec(statement, globals, locals));
        break;
    }
    case YIELD_VALUE:
        append(new ASTReturn(pop(), ASTReturn::YIELD));
        break;
    case RETURN_VALUE:
        append(new ASTReturn(pop(), ASTReturn::RETURN));
        earlyClose();
        break;
    case RAISE_VARARGS: {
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
        append(new ASTStore(value, target));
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
        handleConditionalJump(opcode, operand);
        break;
    case JUMP_ABSOLUTE:
        handleJumpAbsolute(operand);
        break;
    case JUMP_FORWARD:
        handleJumpForward(operand);
        break;
    case POP_BLOCK:
        handlePopBlock();
        break;
    case END_FINALLY:
        handleEndFinally();
        break;
    case SETUP_LOOP:
        openBlock(new ASTCondBlock(ASTBlock::BLK_WHILE, m_pos + operand, nullNode, false));
        break;
    case SETUP_EXCEPT: {
        if (auto container = m_curBlock.cast<ASTContainerBlock>()) {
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
        } else if (blockTypeOf(m_curBlock) == ASTBlock::BLK_WITH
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
        handleForIter(pop(), false);
        break;
    case FOR_LOOP: {
        NodeRef counter = pop();
        NodeRef sequence = pop();
        handleForIter(sequence, true);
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
    case LOAD_CLOSURE:
        break;
    default:
        return false;
    }
    return true;
}

void Machine::earlyClose()
{
    int type = blockTypeOf(m_curBlock);
    if ((type != ASTBlock::BLK_IF && type != ASTBlock::BLK_ELSE) || m_history.empty()
        || m_file.compareVersion(2, 6) < 0)
        return;
    restoreStack();
    closeBlock();
    int opcode = 0;
    int operand = 0;
    nextInstruction(m_source, m_file, opcode, operand, m_pos);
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
    for (int i = 0; i < positionalCount; ++i) {
        NodeRef argument = pop();
        if (opcode == CALL_FUNCTION) {
            if (auto function = argument.cast<ASTFunction>()) {
                auto codeNode = function->code.cast<ASTObject>();
                auto code = codeNode ? codeNode->object.cast<PycCode>() : PycHandle<PycCode>();
                if (code && code->nameString() && !code->nameString()->equalsText("<lambda>")) {
                    NodeRef name = new ASTName(code->name);
                    append(new ASTStore(argument, name));
                    argument = name;
                }
            }
        }
        positional.push_front(argument);
    }
    NodeRef callee = pop();
    PycHandle<ASTCall> call(
        new ASTCall(callee, std::vector<NodeRef>(positional.begin(), positional.end()),
            std::vector<ASTCall::Keyword>(keywords.begin(), keywords.end())));
    call->setStarArg(starArg);
    call->setDoubleStarArg(doubleStarArg);
    push(call);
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
    if (!value || kind == ASTNode::NODE_BINARY || kind == ASTNode::NODE_NAME
        || (kind == ASTNode::NODE_COMPARE
            && value.cast<ASTCompare>()->op == ASTCompare::CMP_EXCEPTION))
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
    NodeRef target;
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
        break;
    case STORE_DEREF:
        name = m_code->cellName(operand);
        break;
    default:
        break;
    }

    if (!m_unpackCounts.empty()) {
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
                finishStore(value, finished, false, false);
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
            import->addStore(new ASTStore(value, target));
            return;
        }
    }
    if (plainName) {
        auto with = m_curBlock.cast<ASTWithBlock>();
        if (with && with->initState() == 0) {
            with->setContextExpr(value);
            with->setAsTarget(target);
            return;
        }
    }
    append(new ASTStore(value, target));
}

void Machine::handleConditionalJump(int opcode, int operand)
{
    NodeRef condition = m_stack.peek();
    int popped = 0;
    if (opcode == POP_JUMP_IF_FALSE || opcode == POP_JUMP_IF_TRUE) {
        m_stack.pop();
        popped = 2;
    }
    saveStack();
    if (opcode == JUMP_IF_FALSE_OR_POP || opcode == JUMP_IF_TRUE_OR_POP) {
        m_stack.pop();
        popped = 1;
    }
    bool negated
        = opcode == JUMP_IF_TRUE || opcode == JUMP_IF_TRUE_OR_POP || opcode == POP_JUMP_IF_TRUE;
    int end = operand;
    if (opcode == JUMP_IF_FALSE || opcode == JUMP_IF_TRUE)
        end += m_pos;

    BlockRef block;
    auto compare = condition.cast<ASTCompare>();
    int type = blockTypeOf(m_curBlock);
    if (compare && compare->kind == ASTNode::NODE_COMPARE
        && compare->op == ASTCompare::CMP_EXCEPTION) {
        auto handler = m_curBlock.cast<ASTCondBlock>();
        if (type == ASTBlock::BLK_EXCEPT && handler && !handler->condition) {
            removeBlock();
            dropStack();
        }
        block = new ASTCondBlock(ASTBlock::BLK_EXCEPT, end, compare->right, false);
    } else if (type == ASTBlock::BLK_ELSE && m_curBlock->empty()) {
        removeBlock();
        restoreStack();
        block = new ASTCondBlock(ASTBlock::BLK_ELIF, end, condition, negated);
    } else if (type == ASTBlock::BLK_WHILE && m_curBlock->empty() && m_curBlock->initState() == 0) {
        removeBlock();
        dropStack();
        block = new ASTCondBlock(ASTBlock::BLK_WHILE, end, condition, negated);
    } else if ((type == ASTBlock::BLK_IF || type == ASTBlock::BLK_ELIF
                   || type == ASTBlock::BLK_WHILE)
        && m_curBlock->empty() && m_curBlock->endOffset <= end) {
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
    } else {
        block = new ASTCondBlock(ASTBlock::BLK_IF, end, condition, negated);
    }
    if (popped)
        block->setInitState(popped);
    openBlock(block);
}

void Machine::handleJumpAbsolute(int operand)
{
    int target = operand;
    if (target < m_pos) {
        auto loop = m_curBlock.cast<ASTIterBlock>();
        if (loop && loop->blockType == ASTBlock::BLK_FOR && loop->inComprehension) {
            if (auto comprehension = m_stack.peek().cast<ASTComprehension>())
                comprehension->addGenerator(loop);
            removeBlock();
            return;
        }
        if (blockTypeOf(m_curBlock) == ASTBlock::BLK_ELSE) {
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
    if (auto container = m_curBlock.cast<ASTContainerBlock>()) {
        if (container->exceptOffset && m_pos < container->exceptOffset) {
            BlockRef handler(new ASTCondBlock(ASTBlock::BLK_EXCEPT, 0, nullNode, false));
            handler->markInitialised();
            openBlock(handler);
        }
        return;
    }
    jumpWalk(JUMP_ABSOLUTE, operand, target);
}

void Machine::handleJumpForward(int operand)
{
    int target = m_pos + operand;
    if (auto container = m_curBlock.cast<ASTContainerBlock>()) {
        if (container->exceptOffset) {
            saveStack();
            container->endOffset = target;
            BlockRef handler(new ASTCondBlock(ASTBlock::BLK_EXCEPT, target, nullNode, false));
            handler->markInitialised();
            openBlock(handler);
        }
        return;
    }
    int type = blockTypeOf(m_curBlock);
    if ((type == ASTBlock::BLK_WHILE && m_curBlock->initState() == 0)
        || (type == ASTBlock::BLK_IF && m_curBlock->empty())) {
        push(new ASTObject(new PycInt(1)));
        return;
    }
    jumpWalk(JUMP_FORWARD, operand, target);
    if (blockTypeOf(m_curBlock) == ASTBlock::BLK_EXCEPT)
        m_curBlock->endOffset = target;
}

void Machine::jumpWalk(int opcode, int operand, int target)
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
            if (opcode == JUMP_FORWARD && operand == 0)
                return;
            if (stillToSave)
                saveStack();
            int end = opcode == JUMP_FORWARD ? target : m_curBlock->endOffset;
            openBlock(new ASTBlock(ASTBlock::BLK_ELSE, end, block->initState() == 2 ? 2 : 0));
            return;
        }
        case ASTBlock::BLK_EXCEPT: {
            if (opcode == JUMP_FORWARD && operand == 0)
                return;
            if (stillToSave)
                saveStack();
            int end = opcode == JUMP_FORWARD ? target : m_curBlock->endOffset;
            BlockRef handler(new ASTCondBlock(ASTBlock::BLK_EXCEPT, end, nullNode, false));
            handler->markInitialised();
            openBlock(handler);
            return;
        }
        case ASTBlock::BLK_ELSE:
            if (!stillToSave)
                restoreStack();
            stillToSave = false;
            if (m_curBlock->blockType == ASTBlock::BLK_MAIN)
                return;
            continue;
        case ASTBlock::BLK_TRY: {
            if (opcode != JUMP_FORWARD)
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

void Machine::handlePopBlock()
{
    int type = blockTypeOf(m_curBlock);
    if (type == ASTBlock::BLK_CONTAINER || type == ASTBlock::BLK_FINALLY
        || type == ASTBlock::BLK_WITH)
        return;
    if (!m_curBlock->statements.empty()
        && nodeKind(m_curBlock->statements.back()) == ASTNode::NODE_KEYWORD)
        m_curBlock->dropLastStatement();
    if (type == ASTBlock::BLK_IF || type == ASTBlock::BLK_ELIF || type == ASTBlock::BLK_ELSE
        || type == ASTBlock::BLK_TRY || type == ASTBlock::BLK_EXCEPT
        || type == ASTBlock::BLK_FINALLY)
        restoreStack();

    BlockRef block = removeBlock();
    if (!block)
        return;
    if (!(block->blockType == ASTBlock::BLK_ELSE && block->empty()))
        append(block);

    if (block->blockType == ASTBlock::BLK_FOR && block->endOffset > m_pos) {
        saveStack();
        openBlock(new ASTBlock(ASTBlock::BLK_ELSE, block->endOffset, 0));
    }

    if (blockTypeOf(m_curBlock) == ASTBlock::BLK_TRY && block->blockType != ASTBlock::BLK_FOR
        && block->blockType != ASTBlock::BLK_WHILE) {
        restoreStack();
        BlockRef tryBlock = removeBlock();
        if (tryBlock)
            append(tryBlock);
        block = tryBlock;
    }

    if (auto container = m_curBlock.cast<ASTContainerBlock>()) {
        int closedType = blockTypeOf(block);
        if (closedType == ASTBlock::BLK_ELSE && container->finallyOffset == 0) {
            closeBlock();
        } else if ((closedType == ASTBlock::BLK_ELSE && container->finallyOffset)
            || (closedType == ASTBlock::BLK_TRY && container->exceptOffset == 0)) {
            saveStack();
            openBlock(new ASTBlock(ASTBlock::BLK_FINALLY, 0, 1));
        }
    }

    if (blockTypeOf(m_curBlock) == ASTBlock::BLK_FOR && m_curBlock->endOffset == m_pos)
        closeBlock();
}

void Machine::handleEndFinally()
{
    bool finallyClosed = false;
    int type = blockTypeOf(m_curBlock);
    if (type == ASTBlock::BLK_FINALLY) {
        restoreStack();
        closeBlock();
        finallyClosed = true;
    } else if (type == ASTBlock::BLK_EXCEPT) {
        BlockRef handler = removeBlock();
        if (handler && !handler->empty())
            append(handler);
        auto container = m_curBlock.cast<ASTContainerBlock>();
        bool atEnd = m_curBlock->endOffset == m_pos && !(container && container->finallyOffset);
        if (!atEnd && handler) {
            BlockRef elseBlock(new ASTBlock(ASTBlock::BLK_ELSE, handler->endOffset, 0));
            elseBlock->markInitialised();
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

void Machine::handleForIter(NodeRef iterable, bool)
{
    BlockRef top = m_curBlock;
    bool comprehension = true;
    int end = top->endOffset;
    if (top->blockType == ASTBlock::BLK_WHILE) {
        removeBlock();
        comprehension = false;
    }
    PycHandle<ASTIterBlock> loop(new ASTIterBlock(ASTBlock::BLK_FOR, end, iterable));
    loop->inComprehension = comprehension;
    openBlock(loop);
    push(nullNode);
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

void decompileCode(PycHandle<PycCode> code, PycCodeFile& file)
{
    // A def header is consumed by the body that follows it and by nothing
    // else: state of one code object never carries over to the next.
    bool defBody = defHeaderPending;
    defHeaderPending = false;
    bool outerComplete = treeComplete;

    PycHandle<ASTNodeList> tree = buildAst(code, file);
    bool built = treeComplete;

    if (built && !tree->statements.empty()) {
        auto first = tree->statements.front().cast<ASTStore>();
        if (first) {
            auto source = first->value.cast<ASTName>();
            auto destination = first->target.cast<ASTName>();
            if (source && destination && source->name && destination->name
                && source->name->equalsText("__name__")
                && destination->name->equalsText("__module__"))
                tree->dropFirstStatement();
        }
    }
    if (built && !tree->statements.empty()) {
        auto last = tree->statements.back().cast<ASTReturn>();
        if (last && last->returnKind == ASTReturn::RETURN
            && (!last->value || nodeKind(last->value) == ASTNode::NODE_LOCALS))
            tree->dropLastStatement();
    }
    if (tree->statements.empty())
        tree->statements.push_back(new ASTNode(ASTNode::NODE_PASS));

    printLineOpen = false;
    if (!code->globalNames.empty()) {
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
    (void)defBody;

    treeComplete = true;
    printNode(tree, file);
    bool complete = built && treeComplete;
    if (!complete && !inLambdaBody) {
        writeIndent(indentLevel + 1);
        std::fputs("# WARNING: Codeloom incomplete\n", outputStream());
    }
    // An incomplete lambda makes the statement around it incomplete.
    treeComplete = outerComplete && (complete || !inLambdaBody);
}
