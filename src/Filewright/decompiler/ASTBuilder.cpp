#include "ASTBuilder.h"

#include "ASTCondBlock.h"
#include "ASTImport.h"
#include "ASTObject.h"
#include "ASTReturn.h"
#include "ASTTernary.h"
#include "ASTUnary.h"
#include "NestingDepth.h"
#include "PycOpcodes.h"
#include "PycOutputFile.h"
#include "SourcePrinter.h"
#include "StackMachine.h"

#include <algorithm>
#include <cstdio>

using namespace Pyc;

PycHandle<ASTNodeList> buildAst(PycHandle<PycCode> code, PycCodeFile& file)
{
    if (!code) {
        treeComplete = false;
        return new ASTNodeList;
    }
    StackMachine machine(code, file);
    return machine.run();
}

NodeRef tupleParameter(PycHandle<PycCode> code, PycCodeFile& file, int index)
{
    if (!code)
        return nullNode;
    StackMachine machine(code, file);
    return machine.readTupleParameter(index);
}

UnpackedArguments unpackedArguments(PycHandle<PycCode> code, PycCodeFile& file)
{
    UnpackedArguments arguments;
    if (!code || file.compareVersion(1, 5) >= 0)
        return arguments;
    StackMachine machine(code, file);
    arguments.found = machine.readArgumentUnpacking(arguments.targets, arguments.rest) >= 0;
    return arguments;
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

// True when the line table gives one line 255 bytes of code or more (the
// table stores such a step as a byte step of 255 and the rest).
bool hasLongLine(const PycHandle<PycCode>& code)
{
    auto table = code->lineTable.cast<PycString>();
    if (!table)
        return false;
    for (size_t i = 0; i < table->data.size(); i += 2) {
        if ((unsigned char)table->data[i] == 255)
            return true;
    }
    return false;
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
    // The source of a file is rarely larger than the file; it may take many
    // times its size, but not without end. Past the bound no code object is
    // read any more.
    static int depth = 0;
    if (depth == 0)
        limitOutput(size_t(1024) * 1024 + size_t(64) * size_t(std::max(0LL, file.dataSize)));
    if (outputFull()) {
        treeComplete = false;
        return;
    }
    NestingDepth nesting(depth);
    // A def header is consumed by the body that follows it and by nothing
    // else: state of one code object never carries over to the next.
    const bool defBody = defHeaderPending;
    defHeaderPending = false;
    const bool outerComplete = treeComplete;
    const bool lambdaBody = inLambdaBody;
    const bool outerUnicodeLiterals = unicodeLiterals;
    const bool outerWrapLongLines = wrapLongLines;
    wrapLongLines = !hasLongLine(code);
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
    // The unpacking of tuple parameters is written in the def header: a
    // store from a name no source can give (".2", or an empty one).
    while (!statements.empty()) {
        auto store = statements.front().cast<ASTStore>();
        auto source = store ? store->value.cast<ASTName>() : PycHandle<ASTName>();
        if (!source || !source->name
            || (!source->name->data.empty() && source->name->data[0] != '.'))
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
    wrapLongLines = outerWrapLongLines;
    // An incomplete lambda makes the statement around it incomplete.
    treeComplete = outerComplete && (complete || !lambdaBody);
}
