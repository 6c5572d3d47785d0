/*
 * Turns single instructions into syntax tree nodes by acting out their stack effect. handle() pops
 * the operands of an instruction from the node stack and either pushes the node for its value or
 * appends a statement to the current block; jumps, loops and stores go on to handlers of their
 * own. Operands come off in the reverse of the order the code pushed them, so the order of the
 * pops decides which node ends up as which part. None travels as a null node, and several cases
 * depend on that. Input that does not fit is reported through broken() or m_incomplete, and
 * reading goes on.
 */
#include "StackMachine.h"

#include "ASTBinary.h"
#include "ASTCall.h"
#include "ASTClass.h"
#include "ASTCompare.h"
#include "ASTComprehension.h"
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
#include "ASTObject.h"
#include "ASTPrint.h"
#include "ASTRaise.h"
#include "ASTReturn.h"
#include "ASTSet.h"
#include "ASTSlice.h"
#include "ASTSubscr.h"
#include "ASTTuple.h"
#include "ASTUnary.h"
#include "ASTWithBlock.h"
#include "PycInt.h"
#include "PycOpcodes.h"
#include "PycTuple.h"

#include <cstdio>

using namespace Pyc;

// Carries out the instruction at index. Before the call m_pos must hold the offset after the
// instruction and m_startPos its own offset, as step() sets them, because jump targets and block
// ends are worked out from these. The result is false just for an opcode that has no case here,
// which step() turns into NotAnExpression; malformed operands still give true. A case that
// consumes more than its own instruction says so through m_nextIndex.
bool StackMachine::handle(int index)
{
    const Instruction& in = at(index);
    const int opcode = in.opcode;
    const int operand = in.operand;
    // A negative result means the opcode is no binary operator. For a - b the code pushes a and
    // then b, so the right operand is the first to come off.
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
    case BINARY_CALL: {
        // Before 1.3 a call passes one value: its single argument, or the
        // tuple of its arguments when there are several.
        NodeRef arguments = pop();
        NodeRef callee = pop();
        auto tuple = arguments.cast<ASTTuple>();
        // A tuple of one item is itself the single argument: f((1,)) keeps its tuple, while f(1,
        // 2) is spread into two arguments.
        if (tuple && tuple->kind == ASTNode::NODE_TUPLE && tuple->items.size() >= 2)
            push(new ASTCall(callee, tuple->items, {}));
        else
            push(new ASTCall(callee, { arguments }, {}));
        break;
    }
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
    // The four opcodes follow one another, so the difference is 0 to 3, which buildSlice() reads
    // as two flags: 1 for a lower bound, 2 for an upper one.
    case SLICE_0:
    case SLICE_1:
    case SLICE_2:
    case SLICE_3:
        push(buildSlice(opcode - SLICE_0));
        break;
    case BUILD_TUPLE:
    case BUILD_LIST:
    case BUILD_SET: {
        std::vector<NodeRef> items;
        // When popValues() refuses the count nothing is pushed, yet the instruction counts as
        // handled.
        if (!popValues(operand, items))
            return true;
        if (opcode == BUILD_TUPLE)
            push(new ASTTuple(items));
        else if (opcode == BUILD_LIST)
            push(new ASTList(items));
        else
            push(new ASTSet(items));
        break;
    }
    // The map starts empty whatever the operand says. It stays on the stack while each STORE_MAP
    // adds one pair to it.
    case BUILD_MAP:
        push(new ASTMap);
        break;
    case BUILD_SLICE: {
        // Other counts are passed over with the stack left as it is.
        if (operand != 2 && operand != 3)
            break;
        // A bound of None means the same as no bound, so a constant None becomes a null node here,
        // as LOAD_CONST already makes it.
        auto noneToNull = [](NodeRef node) {
            auto object = node.cast<ASTObject>();
            return object && object->object == noneObject ? nullNode : node;
        };
        NodeRef step = operand == 3 ? noneToNull(pop()) : nullNode;
        NodeRef upper = noneToNull(pop());
        NodeRef lower = noneToNull(pop());
        // The same flags as in buildSlice(): a:b gives 1 | 2 = 3, a: gives 1, :b gives 2 and a
        // bare colon 0.
        int kind = (lower ? 1 : 0) | (upper ? 2 : 0);
        NodeRef slice = new ASTSlice(kind, lower, upper);
        // With three operands the first slice becomes the lower part of an outer one: a:b:c is a
        // slice of kind 3 holding (a:b) and c. A step of None gives an outer slice of kind 1 with
        // no upper part, which keeps it distinct from a slice built from two operands.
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
    // The name is pushed first, then the bases, then the body, so they come off in the opposite
    // order.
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
        // An empty tuple constant becomes a tuple node of its own, so that code casting to
        // ASTTuple, such as SET_FUNC_ARGS, accepts it. None becomes a null node, which
        // RAISE_EXCEPTION, EXEC_STMT and WITH_CLEANUP test for.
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
            // The search keeps a name that is already listed from being noted again at every read.
            bool known = false;
            for (const auto& global : m_code->globalNames)
                known = known || global == name;
            if (!known)
                m_code->noteGlobalName(name);
        }
        push(nameNode(operand));
        break;
    case LOAD_NAME:
    case LOAD_LOCAL:
        push(nameNode(operand));
        break;
    case LOAD_GLOBALS:
        // The globals that an exec statement of 1.0 to 1.3 runs in when it
        // names none.
        push(nullNode);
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
        // "import a.b as c" loads b from the imported module before storing it. The import node
        // already carries the whole dotted name, so the load leaves it on the stack and is only
        // recorded in attributeLoaded; building an attribute node would write the b twice.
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
        // Version 1 files have neither a from list nor a level on the stack. Later ones have the
        // from list on top, and from 2.5 on the level lies below it.
        NodeRef fromList;
        int level = -1;
        if (m_file.majorVersion != 1) {
            fromList = pop();
            if (m_file.compareVersion(2, 5) >= 0) {
                auto levelNode = pop().cast<ASTObject>();
                // A level that is not an integer constant leaves -1, the value that also stands
                // for files without levels. "from .. import x" has level 2.
                auto levelValue
                    = levelNode ? levelNode->object.cast<PycInt>() : PycHandle<PycInt>();
                if (levelValue)
                    level = levelValue->value;
                // The level is written as that many dots; no package is
                // nested more deeply than this.
                if (level < -1 || level > maxImportLevel) {
                    std::fprintf(stderr, "IMPORT_NAME: import level %d is out of range\n", level);
                    m_incomplete = true;
                    level = 0;
                }
            }
        }
        PycHandle<ASTImport> import(new ASTImport(nameNode(operand), fromList));
        import->level = level;
        push(import);
        break;
    }
    // The import is not popped: the interpreter, too, keeps the module below the name, where the
    // next name of "from m import a, b" needs it.
    case IMPORT_FROM:
        push(nameNode(operand));
        break;
    case DUP_TOP:
        push(m_stack.peek());
        // Remembers the copy and the depth of the stack with the copy on it. With one value
        // before, m_dupDepth is 2, and an unpacking that starts at depth 2 is known to work on the
        // copy, as in a = b, c = x.
        m_dupActive = true;
        m_dupDepth = m_stack.size();
        m_dupNode = m_stack.peek();
        break;
    // With a on top of b, the stack goes from b, a to b, a, b, a. Peeking at b leaves it in place,
    // so only a has to be put back before the copies.
    case DUP_TOP_TWO: {
        NodeRef a = pop();
        NodeRef b = m_stack.peek();
        push(a);
        push(b);
        push(a);
        break;
    }
    case DUP_TOPX: {
        std::vector<NodeRef> nodes;
        if (!popValues(operand, nodes))
            return true;
        // The nodes were taken off and are pushed twice in their old order: x, y becomes x, y, x,
        // y.
        for (int round = 0; round < 2; ++round)
            for (const NodeRef& node : nodes)
                push(node);
        break;
    }
    case ROT_TWO:
        // "a, b = b, a" compiles to a rotation and two stores without building a tuple.
        // startsSwap() is asked before anything is popped, since it needs the values in their
        // original order, and not at all inside an expression, where no assignment can begin.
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
            // A swap of three values uses ROT_THREE and ROT_TWO together. The second rotation
            // belongs to the swap, so it must not be carried out on its own.
            m_nextIndex = index + 2;
            break;
        }
        {
            // The top value moves below the next two: c, b, a with a on top becomes a, c, b with b
            // on top.
            NodeRef a = pop();
            NodeRef b = pop();
            NodeRef c = pop();
            push(a);
            push(c);
            push(b);
        }
        break;
    case ROT_FOUR: {
        // The top value moves below the next three: d, c, b, a becomes a, d, c, b.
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
        // Only the outermost unpacking decides whether it works on a duplicated value; for "a, (b,
        // c) = x" the inner one finds a count already waiting. The duplicate mark is used up here
        // so that a later unpacking does not take it for its own.
        if (m_unpackCounts.empty()) {
            m_unpackAfterDup = m_dupActive && m_stack.size() == m_dupDepth;
            if (m_unpackAfterDup)
                m_dupActive = false;
        }
        // An empty tuple stands for the target list, and the pushed count says how many targets it
        // takes. Nested unpackings stack their counts, the innermost last.
        push(new ASTTuple);
        m_unpackCounts.push_back(operand);
        break;
    case STORE_MAP: {
        // The key lies on top of the value. The map below them is only looked at, so it is still
        // there for the next pair.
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
        // The list stays on the stack. In the loop of a comprehension the appended value is the
        // element expression, and it is pushed as a comprehension node.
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
        // The stream lies above the value. When the print statement ends in a comma, the other
        // copy of the stream is left for a POP_TOP, which handlePopTop() ignores after this
        // opcode.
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
        if (!globals && nodeKind(locals) == ASTNode::NODE_LOCALS)
            locals = nullNode; // exec code: the defaults of 1.0 to 1.3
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
        // The statement is appended first, so that it is in its block before earlyClose() acts on
        // the blocks. The raise cases keep the same order.
        earlyClose();
        break;
    case RAISE_VARARGS: {
        std::vector<NodeRef> arguments;
        // A bare "raise" has operand 0 and gets an empty argument list.
        if (!popValues(operand, arguments))
            return true;
        append(new ASTRaise(arguments));
        earlyClose();
        break;
    }
    case RAISE_EXCEPTION: {
        // raise E, value before 1.3; a plain raise E passes None.
        NodeRef value = pop();
        NodeRef raised = pop();
        append(new ASTRaise(
            value ? std::vector<NodeRef> { raised, value } : std::vector<NodeRef> { raised }));
        earlyClose();
        break;
    }
    case SET_FUNC_ARGS: {
        // The defaults of a function of 1.0.2 to 1.2: the tuple built
        // before the function is made.
        NodeRef function = pop();
        NodeRef defaults = pop();
        auto made = function.cast<ASTFunction>();
        auto tuple = defaults.cast<ASTTuple>();
        if (!made || !tuple) {
            broken(nullptr);
            // The function goes back even without usable defaults, because the instruction that
            // follows expects it on the stack.
            push(function);
            break;
        }
        made->defaults = tuple->items;
        push(function);
        break;
    }
    case PRINT_EXPR: {
        // An expression statement whose value is printed (1.0 and the
        // interactive mode).
        NodeRef value = pop();
        if (value)
            append(value);
        break;
    }
    case IMPORT_STAR:
        // "from m import *" is kept as a store of the import without a target.
        append(new ASTStore(pop(), nullNode));
        break;
    case DELETE_NAME:
    case DELETE_GLOBAL:
    case DELETE_FAST: {
        // For DELETE_FAST the operand counts local variables, for the other two it counts the
        // names of the code object.
        PycHandle<PycObject> name
            = opcode == DELETE_FAST ? fastName(operand) : m_code->nameEntry(operand);
        // Deleting a global from inside a function needs a global declaration, so the name is
        // noted for one.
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
        // The container and its bounds lie above the value being stored, so the target has to be
        // built before the value is popped.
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
        // The operand counts from the end of the jump: one at offset 10 that takes 3 bytes, with
        // operand 4, leads to 13 + 4 = 17.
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
        if (container && m_needTry
            && !exceptPartEndsAt(m_pos + operand, container->finallyOffset)) {
            // try: (try: ... except: ...) more ... finally: the try statement
            // inside is only the first statement of the outer try body.
            saveStack();
            openBlock(new ASTBlock(ASTBlock::BLK_TRY, m_curBlock->endOffset, 1));
            container = PycHandle<ASTContainerBlock>();
        }
        // A try statement with both except and finally uses one container: SETUP_FINALLY opened it
        // with an except offset of 0, which is filled in here. Without such a container a new one
        // is opened, whose finally offset stays 0.
        if (container) {
            container->exceptOffset = m_pos + operand;
        } else {
            openBlock(new ASTContainerBlock(0, m_pos + operand));
        }
        saveStack();
        openBlock(new ASTBlock(ASTBlock::BLK_TRY, m_pos + operand, 1));
        // The try block is open now, so the finally container no longer waits for one.
        m_needTry = false;
        break;
    }
    case SETUP_FINALLY:
        openBlock(new ASTContainerBlock(m_pos + operand, 0));
        // The try block is not opened yet, because a SETUP_EXCEPT may come next and share this
        // container. m_needTry records that a block is still due.
        m_needTry = true;
        break;
    case SETUP_WITH:
        openBlock(new ASTWithBlock(m_pos + operand));
        break;
    case WITH_CLEANUP: {
        // The code loads None before the cleanup, which arrives as a null node, so a real value
        // here means that the stack is out of step. The with block must also end exactly at this
        // instruction, hence the comparison with m_startPos and not m_pos; otherwise no block is
        // closed and the result is marked incomplete.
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
        // FOR_LOOP works on a sequence and a counter, where FOR_ITER has a single iterator. The
        // counter is set aside so that handleForIter() finds the sequence on top. Afterwards the
        // top of the stack is replaced by what FOR_LOOP leaves: the sequence, the counter and the
        // item, for which a null node stands in.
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
    // These change nothing in the tree. For GET_ITER this means that the iterable stands for its
    // own iterator, so loops and comprehensions receive the expression as it is written in the
    // source.
    case GET_ITER:
    case POP_EXCEPT:
    case SET_LINENO:
    case RESERVE_FAST:
    case NOP:
        break;
    default:
        return false;
    }
    return true;
}

// Builds container[lower:upper] for loading, storing and deleting alike. Bit 2 of kind asks for an
// upper bound and bit 1 for a lower one, and the upper is popped first because it was pushed last:
// kind 3 takes b, a and x for x[a:b], kind 1 takes a and x for x[a:]. Absent bounds stay null.
NodeRef StackMachine::buildSlice(int kind)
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

// Takes the code, the closure cells and the defaults off the stack and pushes one function node.
// The parts must come off in exactly this order, from the top down, or each later pop takes the
// wrong value.
void StackMachine::handleMakeFunction(int opcode, int operand)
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
        // The operand holds three counts side by side. 0x20102, for example, means 2 annotations,
        // 1 keyword-only default and 2 positional defaults. Annotations are popped just to reach
        // the values below them.
        int annotations = (operand >> 16) & 0x7FFF;
        if (annotations > 0) {
            for (int i = 0; i < annotations; ++i)
                pop();
            m_incomplete = true; // annotations are not written
        }
        int keywordDefaults = (operand >> 8) & 0xFF;
        // Each value lies above its name and the last pair comes off first; adding at the front
        // restores the source order.
        std::deque<std::pair<NodeRef, NodeRef>> keywords;
        for (int i = 0; i < keywordDefaults; ++i) {
            NodeRef value = pop();
            NodeRef name = pop();
            keywords.emplace_front(name, value);
        }
        int count = operand & 0xFF;
        std::vector<NodeRef> defaults;
        defaults.resize(size_t(count));
        // The last default is on top, so the list is filled from its end: with three defaults,
        // index 2 comes first.
        for (int i = count - 1; i >= 0; --i)
            defaults[size_t(i)] = pop();
        function = new ASTFunction(code, defaults);
        function->kwDefaults.assign(keywords.begin(), keywords.end());
    } else {
        NodeRef code = pop();
        if (opcode == MAKE_CLOSURE)
            pop(); // the tuple of closure cells
        // A negative count is read as none. One larger than the stack is reported and cut down to
        // what is there, so a function node is still produced.
        int count = operand > 0 ? operand : 0;
        if (count > m_stack.size()) {
            broken(nullptr);
            count = m_stack.size();
        }
        std::vector<NodeRef> defaults;
        popValues(count, defaults);
        function = new ASTFunction(code, defaults);
    }
    push(function);
}

// Gives the code object behind a function node, or a null handle when the node is no function or
// its code is not a constant code object. Callers must test the result.
PycHandle<PycCode> StackMachine::codeOfFunction(const NodeRef& node)
{
    auto function = node.cast<ASTFunction>();
    if (!function)
        return PycHandle<PycCode>();
    auto object = function->code.cast<ASTObject>();
    return object ? object->object.cast<PycCode>() : PycHandle<PycCode>();
}

// Collects the arguments and the callee, which lies below all of them, and pushes a call, a
// comprehension or a decorated definition. The low byte of the operand counts positional arguments
// and the next byte keyword pairs: 0x0102 means 2 positional and 1 pair, four values above the
// callee. The * and ** arguments are not counted; the opcode tells whether they are there.
void StackMachine::handleCall(int opcode, int operand)
{
    NodeRef starArg;
    NodeRef doubleStarArg;
    if (opcode == CALL_FUNCTION_VAR) {
        starArg = pop();
    } else if (opcode == CALL_FUNCTION_KW) {
        doubleStarArg = pop();
    } else if (opcode == CALL_FUNCTION_VAR_KW) {
        // The ** argument is pushed after the * argument, so it comes off first.
        doubleStarArg = pop();
        starArg = pop();
    }
    int positionalCount = operand & 0xFF;
    int keywordCount = (operand >> 8) & 0xFF;
    // Values come off last to first; adding at the front of both deques puts the arguments back in
    // source order.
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
                // The body of the comprehension is a code object of its own, so a separate machine
                // with its own stack reads it; the single argument supplies the outermost
                // iterable. If that gives no node, the checks below go on and the call can still
                // be written as a plain one.
                StackMachine inner(code, m_file);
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
        // A lambda is also a function node, but f(lambda: 0) has to stay a call, since a lambda
        // cannot carry decorators.
        bool lambda = code && code->nameString() && code->nameString()->equalsText("<lambda>");
        if (function && code && !lambda) {
            // For "@a" above "@b" the code computes a(b(f)), so b is met first and a second.
            // Inserting at the front gives a, b, the order in the source. The function itself is
            // pushed in place of the call, so the next decorator or store finds it.
            function->decorators.insert(function->decorators.begin(), callee);
            push(function);
            return;
        }
        // Classes are treated the same way; an argument that is neither goes on to the plain call.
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

// Decides what a dropped value means: the start of a block, a leftover of the compiled form, or an
// expression statement. The value is popped in every case, so the stack stays in step.
void StackMachine::handlePopTop()
{
    NodeRef value = pop();
    // A block that is not yet initialised takes the first value dropped in it. For a with
    // statement without "as" that value is the context expression; other blocks are merely marked
    // as started. No statement comes of it.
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
        // Before list comprehensions had an opcode for it, they added each element by calling the
        // list's append method and dropping the result. The first argument of that call is
        // therefore the element, and it is pushed as a comprehension node, as LIST_APPEND does.
        auto call = value.cast<ASTCall>();
        if (!call->positional.empty())
            push(new ASTComprehension(call->positional.front()));
    }
}
