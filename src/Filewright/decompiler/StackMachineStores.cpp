/*
 * Turns store instructions into assignment targets and statements, in two ways. The readers look
 * ahead through the instructions without touching the stack, and throw or return a failure value
 * when the shape does not fit. handleStore works on the stack instead: while m_unpackCounts is
 * non-empty, targets collect in a tuple on top of the stack with the value beneath it, and
 * otherwise the store completes at once. Finished targets reach finishStore, which gives them to a
 * for loop, import or with block if one is waiting, and otherwise to appendStore, which adds a
 * statement or extends a chained one.
 */
#include "StackMachine.h"

#include "ASTBinary.h"
#include "ASTImport.h"
#include "ASTIterBlock.h"
#include "ASTMap.h"
#include "ASTSubscr.h"
#include "ASTTuple.h"
#include "ASTWithBlock.h"
#include "PycOpcodes.h"

using namespace Pyc;

// Leaves index just past the target it read, recursing for nested unpacks: UNPACK_SEQUENCE 2 and
// two STORE_FASTs give a two-item tuple and move index by 3. Any other opcode, STORE_ATTR
// included, throws NotAnExpression, and index may already have advanced by then.
NodeRef StackMachine::readStoreTarget(int& index)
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
        // The returned node is built just as for STORE_NAME, so this call is what records that the
        // name is global.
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

NodeRef StackMachine::readTupleParameter(int varIndex)
{
    // Each tuple parameter is loaded and unpacked in turn, after the line
    // number of the def (1.5 to 2.2); "(x)" alone is loaded and stored.
    int i = 0;
    try {
        for (;;) {
            while (opcodeAt(i) == SET_LINENO)
                ++i;
            int next = opcodeAt(i + 1);
            if (opcodeAt(i) != LOAD_FAST
                || (next != UNPACK_SEQUENCE && next != UNPACK_TUPLE && next != UNPACK_LIST
                    && next != STORE_FAST))
                break;
            bool wanted = at(i).operand == varIndex;
            int k = i + 1;
            // Targets of other parameters are read too, because their nesting decides where the
            // next parameter begins.
            NodeRef target = readStoreTarget(k);
            if (wanted)
                return target;
            i = k;
        }
    } catch (const NotAnExpression&) {
    }
    return nullNode;
}

// Returns the index of the first instruction after the unpacking, or -1 if there is none or a
// target cannot be read. The outputs are filled along the way, so after -1 they can hold partial
// results.
int StackMachine::readArgumentUnpacking(std::vector<NodeRef>& targets, NodeRef& rest)
{
    int i = 0;
    while (opcodeAt(i) == SET_LINENO || opcodeAt(i) == RESERVE_FAST)
        ++i;
    int opcode = opcodeAt(i);
    if (opcode != UNPACK_ARG && opcode != UNPACK_VARARG)
        return -1;
    int count = at(i).operand;
    ++i;
    try {
        for (int n = 0; n < count; ++n)
            targets.push_back(readStoreTarget(i));
        if (opcode == UNPACK_VARARG) {
            rest = readStoreTarget(i);
            // A nested tuple would parse as a target, but the variadic rest has to be a single
            // name.
            if (nodeKind(rest) != ASTNode::NODE_NAME)
                return -1;
        }
    } catch (const NotAnExpression&) {
        return -1;
    }
    return i;
}

// Recasts a rotation as a pending unpack. For "a, b = b, a" the stack holds b, a; they become the
// value tuple (b, a), and the two stores that follow fill the empty target tuple with a, b. The
// stack is untouched whenever this returns false.
bool StackMachine::startsSwap(int rotIndex, int count)
{
    if (m_stack.size() < count || !m_unpackCounts.empty())
        return false;
    int next = opcodeAt(rotIndex + 1);
    // A load can also open a target, since obj.x or obj[i] first loads obj.
    bool store = next == STORE_NAME || next == STORE_FAST || next == STORE_GLOBAL
        || next == STORE_DEREF || next == UNPACK_SEQUENCE || next == LOAD_NAME || next == LOAD_FAST
        || next == LOAD_GLOBAL || next == LOAD_DEREF;
    if (!store)
        return false;
    std::vector<NodeRef> values(static_cast<size_t>(count));
    for (int i = count - 1; i >= 0; --i)
        values[size_t(i)] = m_stack.peekAt(count - 1 - i);
    for (const NodeRef& value : values) {
        // An in-place result waiting on the stack belongs to an augmented assignment, not to a
        // swap.
        auto binary = value.cast<ASTBinary>();
        if (binary && binary->isInplace())
            return false;
    }
    for (int i = 0; i < count; ++i)
        pop();
    // The value goes below the target tuple, the layout handleStore relies on when it closes the
    // unpack.
    push(new ASTTuple(values));
    push(new ASTTuple);
    m_unpackCounts.push_back(count);
    return true;
}

void StackMachine::handleStore(int opcode, int operand)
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
        name = fastName(operand);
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
        // The operands of an attribute or subscript target lie above the target tuple, so they
        // must be popped before the tuple can be peeked.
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
                // With "(a, b) = c = x" a copy of x is still on the stack here. Registering the
                // new statement as the chain head lets the store to c join it in appendStore.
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
        // Storing into a dict that is still a literal node adds an entry to that literal instead
        // of making a statement.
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
    // The value is already popped, so dropping a hidden name keeps the stack balanced.
    if (plainName && isHiddenName(name))
        return;
    finishStore(value, new ASTName(name), plainName, allowImport);
}

void StackMachine::finishStore(NodeRef value, NodeRef target, bool plainName, bool allowImport)
{
    auto loop = m_curBlock.cast<ASTIterBlock>();
    // The loop supplies the value itself, so just the target is kept.
    if (loop && loop->blockType == ASTBlock::BLK_FOR && loop->initState() == 0) {
        loop->setTarget(target);
        return;
    }
    if (allowImport) {
        if (auto import = m_stack.peek().cast<ASTImport>()) {
            // The import node stays on the stack under the imported name, so several names can be
            // added to it in turn.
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

void StackMachine::appendStore(NodeRef value, NodeRef target)
{
    // a = b = value: DUP_TOP keeps a copy of the value for the next target;
    // the last target takes the last copy, which ends the chain.
    const int depth = m_stack.size();
    // True when this store consumed the copy made by the last DUP_TOP, leaving the original on the
    // stack.
    const bool fromDup = m_dupActive && depth == m_dupDepth - 1 && value == m_dupNode;
    // For "a = b = x" from an empty stack, the store to a leaves depth 1 and starts the chain with
    // base 0. The store to b leaves depth 0, one less than m_chainDepth, so it joins. The chain
    // must still be the last statement in the block.
    if (m_chain && m_chain->value == value && (fromDup || depth == m_chainDepth - 1)
        && !m_curBlock->statements.empty() && m_curBlock->statements.back() == m_chain) {
        m_chain->moreTargets.push_back(target);
        m_chainDepth = depth;
        if (fromDup)
            m_dupActive = false;
        // At the base depth no copy of the value remains, so a later store cannot join.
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
