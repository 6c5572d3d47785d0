#include "SourcePrinter.h"

#include "ASTAssert.h"
#include "ASTBinary.h"
#include "ASTBuilder.h"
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
#include "ASTNodeList.h"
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
#include "NestingDepth.h"
#include "PycCComplex.h"
#include "PycCode.h"
#include "PycCodeFile.h"
#include "PycComplex.h"
#include "PycDict.h"
#include "PycInt.h"
#include "PycList.h"
#include "PycLong.h"
#include "PycOutputFile.h"
#include "PycSet.h"
#include "PycTuple.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// What the current decompilation has written, and how much it may write: a
// hostile file can have one large constant or code object written again for
// every instruction that refers to it.
size_t outputWritten = 0;
size_t outputLimit = SIZE_MAX;
// Expressions nested too deeply are cut wherever they occur; the message
// says so once.
bool depthReported = false;
} // namespace

int indentLevel = -1;
bool treeComplete = false;
bool printLineOpen = false;
bool inLambdaBody = false;
bool defHeaderPending = false;
bool unicodeLiterals = false;
bool wrapLongLines = true;

void limitOutput(size_t limit)
{
    outputWritten = 0;
    outputLimit = limit;
}

bool outputFull()
{
    return outputWritten >= outputLimit;
}

void resetPrinterState()
{
    limitOutput(SIZE_MAX);
    depthReported = false;
    indentLevel = -1;
    treeComplete = false;
    printLineOpen = false;
    inLambdaBody = false;
    defHeaderPending = false;
    unicodeLiterals = false;
    wrapLongLines = true;
}

namespace {

// Deeper than any compiler nests an expression, and shallow enough for the
// stack of a thread.
constexpr int maxPrintDepth = 1000;

// Writes to the output stream within the bound of the decompilation.
void emit(const char* text, size_t size)
{
    if (size <= outputLimit - outputWritten) {
        outputWritten += size;
        std::fwrite(text, 1, size, outputStream());
        return;
    }
    if (outputWritten >= outputLimit)
        return;
    std::fprintf(stderr, "Output cut after %zu bytes\n", outputLimit);
    treeComplete = false;
    std::fwrite(text, 1, outputLimit - outputWritten, outputStream());
    outputWritten = outputLimit;
}

// Where the printer stands on the current output line: its column and the
// brackets open on it. Every text but string literals passes through out()
// (literals only move the column), so the brackets counted are the source's
// own. Long lines wrap with them (see wrapLine).
int outputColumn = 0;
int openBrackets = 0;

void track(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        switch (text[i]) {
        case '\n':
            outputColumn = 0;
            continue;
        case '(':
        case '[':
        case '{':
            ++openBrackets;
            break;
        case ')':
        case ']':
        case '}':
            if (openBrackets > 0)
                --openBrackets;
            break;
        default:
            break;
        }
        ++outputColumn;
    }
}

void out(const char* text, size_t length)
{
    track(text, length);
    emit(text, length);
}

void out(const char* text)
{
    out(text, std::strlen(text));
}

void out(const std::string& text)
{
    out(text.data(), text.size());
}

void outChar(char c)
{
    out(&c, 1);
}

// A literal for another stream is written whole.
void writeLiteral(const std::string& literal, std::FILE* stream)
{
    if (stream == outputStream()) {
        // A literal moves the column, but its brackets are no source's.
        size_t lineEnd = literal.rfind('\n');
        outputColumn = lineEnd == std::string::npos ? outputColumn + int(literal.size())
                                                    : int(literal.size() - lineEnd - 1);
        emit(literal.data(), literal.size());
    } else
        std::fwrite(literal.data(), 1, literal.size(), stream);
}

// A line of source past this column wraps where the printer may break it.
// Besides reading better, wrapping keeps the compiler's line table within
// the bounds below which CPython 2.7 optimises a code object: one line that
// holds 255 bytes of code or more (85 constants of a tuple, say) makes it
// leave the whole code object unoptimised, so that a tuple of constants
// would not fold back into the constant it came from and every jump would
// stay unthreaded.
const int wrapColumn = 79;

// Breaks the line when the next nextWidth columns would pass wrapColumn:
// inside brackets with a plain line end, elsewhere with a backslash. The
// next line is indented one level deeper than the statement.
bool wrapLine(int nextWidth)
{
    // Room for what follows the next item on this line: a comma inside
    // brackets, else a colon or the start of the next " or".
    const int room = openBrackets > 0 ? 1 : 2;
    if (!wrapLongLines || outputColumn + nextWidth + room <= wrapColumn)
        return false;
    out(openBrackets > 0 ? "\n" : " \\\n");
    for (int level = 0; level <= std::max(indentLevel, 0); ++level)
        out("    ");
    return true;
}

// The separator between two items inside brackets.
void itemSeparator(int nextWidth)
{
    out(",");
    if (!wrapLine(nextWidth + 1))
        outChar(' ');
}

void markIncomplete()
{
    treeComplete = false;
}

bool isThreeX(const PycCodeFile& file)
{
    return file.majorVersion >= 3;
}

PycHandle<PycCode> codeOf(const NodeRef& codeNode)
{
    auto object = codeNode.cast<ASTObject>();
    return object ? object->object.cast<PycCode>() : PycHandle<PycCode>();
}

const char* nameText(const PycHandle<PycObject>& object)
{
    auto string = object.cast<PycString>();
    return string ? string->text() : "";
}

// Precedence levels of Python's expression grammar, lowest first.
enum Level {
    LV_LAMBDA = 0,
    LV_TERNARY,
    LV_OR,
    LV_AND,
    LV_NOT,
    LV_COMPARE,
    LV_BITOR,
    LV_BITXOR,
    LV_BITAND,
    LV_SHIFT,
    LV_ARITH,
    LV_TERM,
    LV_UNARY,
    LV_POWER,
    LV_POSTFIX,
    LV_ATOM,
};

int binaryLevel(int op)
{
    switch (op) {
    case ASTBinary::BIN_ATTR:
        return LV_POSTFIX;
    case ASTBinary::BIN_POWER:
        return LV_POWER;
    case ASTBinary::BIN_MULTIPLY:
    case ASTBinary::BIN_DIVIDE:
    case ASTBinary::BIN_FLOOR_DIVIDE:
    case ASTBinary::BIN_MODULO:
        return LV_TERM;
    case ASTBinary::BIN_ADD:
    case ASTBinary::BIN_SUBTRACT:
        return LV_ARITH;
    case ASTBinary::BIN_LSHIFT:
    case ASTBinary::BIN_RSHIFT:
        return LV_SHIFT;
    case ASTBinary::BIN_AND:
        return LV_BITAND;
    case ASTBinary::BIN_XOR:
        return LV_BITXOR;
    case ASTBinary::BIN_OR:
        return LV_BITOR;
    case ASTBinary::BIN_LOG_AND:
        return LV_AND;
    case ASTBinary::BIN_LOG_OR:
        return LV_OR;
    default:
        return LV_LAMBDA; // in-place operators are whole statements
    }
}

bool isNegativeNumber(const PycHandle<PycObject>& object)
{
    switch (objectType(object)) {
    case 'i':
        return object.cast<PycInt>()->value < 0;
    case 'l':
    case 'I':
        return object.cast<PycLong>()->digitCount < 0;
    case 'g':
        return std::signbit(object.cast<PycCFloat>()->value);
    case 'f': {
        auto number = object.cast<PycFloat>();
        return !number->text.empty() && number->text[0] == '-';
    }
    default:
        return false;
    }
}

int expressionLevel(const NodeRef& node)
{
    switch (nodeKind(node)) {
    case ASTNode::NODE_BINARY:
        return binaryLevel(node.cast<ASTBinary>()->op);
    case ASTNode::NODE_COMPARE:
        return LV_COMPARE;
    case ASTNode::NODE_UNARY:
        return node.cast<ASTUnary>()->op == ASTUnary::UN_NOT ? LV_NOT : LV_UNARY;
    case ASTNode::NODE_FUNCTION:
    case ASTNode::NODE_RETURN: // a yield expression
        return LV_LAMBDA;
    case ASTNode::NODE_TERNARY:
        return LV_TERNARY;
    case ASTNode::NODE_CHAIN_COMPARE:
        return LV_COMPARE;
    case ASTNode::NODE_SUBSCR:
    case ASTNode::NODE_CALL:
        return LV_POSTFIX;
    case ASTNode::NODE_OBJECT:
        // A negative number is written with its sign, so it binds like a
        // unary minus: (-1) ** x keeps its parentheses.
        return isNegativeNumber(node.cast<ASTObject>()->object) ? LV_UNARY : LV_ATOM;
    default:
        return LV_ATOM;
    }
}

// Integer constants need parentheses before an attribute dot (1 .real).
bool isIntegerConstant(const NodeRef& node)
{
    auto object = node.cast<ASTObject>();
    if (!object)
        return false;
    int type = objectType(object->object);
    return type == 'i' || type == 'l' || type == 'I';
}

// Writes an expression in parentheses when it binds less tightly than a
// grammar position allows.
void printBareOperand(const NodeRef& node, PycCodeFile& file, int minimumLevel)
{
    bool parens = expressionLevel(node) < minimumLevel;
    if (parens)
        outChar('(');
    printNode(node, file);
    if (parens)
        outChar(')');
}

// Writes a postfix operand (the callee of a call, the container of a
// subscript or attribute), in parentheses when it binds less tightly.
void printPostfixOperand(const NodeRef& node, PycCodeFile& file, bool beforeDot = false)
{
    bool parens = expressionLevel(node) < LV_POSTFIX || (beforeDot && isIntegerConstant(node));
    if (parens)
        outChar('(');
    printNode(node, file);
    if (parens)
        outChar(')');
}

// ---- string literals

// Decodes one UTF-8 sequence at text[i]; returns its length (0 when the
// bytes are not a valid sequence) and the code point.
int decodeUtf8(const std::string& text, size_t i, unsigned& codePoint)
{
    unsigned char c = (unsigned char)text[i];
    int length = c < 0x80    ? 1
        : (c & 0xE0) == 0xC0 ? 2
        : (c & 0xF0) == 0xE0 ? 3
        : (c & 0xF8) == 0xF0 ? 4
                             : 0;
    if (length == 0 || i + size_t(length) > text.size())
        return 0;
    unsigned value = length == 1 ? c
        : length == 2            ? (c & 0x1F)
        : length == 3            ? (c & 0x0F)
                                 : (c & 0x07);
    for (int k = 1; k < length; ++k) {
        unsigned char next = (unsigned char)text[i + size_t(k)];
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    static const unsigned minimum[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (value < minimum[length] || value > 0x10FFFF)
        return 0;
    codePoint = value;
    return length;
}

} // namespace

void printString(PycHandle<PycString> string, char prefix, bool triple, std::FILE* stream)
{
    std::string literal;
    if (prefix)
        literal.push_back(prefix);
    if (!string || string->data.empty()) {
        literal += "''";
        writeLiteral(literal, stream);
        return;
    }
    const std::string& text = string->data;
    const bool unicode = string->typeLetter == 'u';
    // A unicode string of a 2.x file (written with the u prefix) escapes its
    // non-ASCII characters, so the source needs no coding declaration; one
    // of a 3.x file keeps them as UTF-8 text.
    const bool escapeUnicode = unicode && prefix == 'u';

    char quote = '\'';
    if (text.find('\'') != std::string::npos && text.find('"') == std::string::npos)
        quote = '"';
    const char* quotes = triple ? (quote == '"' ? "\"\"\"" : "'''") : (quote == '"' ? "\"" : "'");
    literal += quotes;

    char buffer[16];
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = (unsigned char)text[i];
        if (c == (unsigned char)quote) {
            literal.push_back(char('\\'));
            literal.push_back(char(quote));
        } else if (c == '\\') {
            literal += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            literal.push_back(char(c));
        } else if (c == '\r') {
            literal += "\\r";
        } else if (c == '\t') {
            literal += "\\t";
        } else if (c == '\n') {
            literal += triple ? "\n" : "\\n";
        } else if (c >= 0x80 && unicode) {
            unsigned codePoint = 0;
            int length = decodeUtf8(text, i, codePoint);
            bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
            if (length == 0 && i + 2 < text.size() && (c & 0xF0) == 0xE0) {
                // Lone surrogates are stored as three-byte sequences.
                codePoint = ((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
                length = 3;
                surrogate = true;
            }
            if (length == 0) {
                std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
                literal += buffer;
            } else if (escapeUnicode || surrogate) {
                if (codePoint > 0xFFFF)
                    std::snprintf(buffer, sizeof buffer, "\\U%08x", codePoint);
                else
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", codePoint);
                literal += buffer;
                i += size_t(length) - 1;
            } else {
                literal.append(text, i, size_t(length));
                i += size_t(length) - 1;
            }
        } else {
            // Always two digits: a zero byte followed by 'a' must not read
            // back as the single byte 0x0a.
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            literal += buffer;
        }
    }
    literal += quotes;
    writeLiteral(literal, stream);
}

std::string floatText(double value)
{
    if (std::isnan(value))
        return "(1e999 - 1e999)";
    if (std::isinf(value))
        return value < 0 ? "-1e999" : "1e999";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

namespace {

std::string floatTextOf(const std::string& stored)
{
    // Older files keep floats as text; make sure it still reads as a float.
    if (stored.empty())
        return "0.0";
    if (stored.find_first_of(".eEnN") == std::string::npos)
        return stored + ".0";
    return stored;
}

std::string complexText(const std::string& real, const std::string& imag, bool realIsZero)
{
    if (realIsZero)
        return imag + "j";
    if (!imag.empty() && imag[0] == '-')
        return "(" + real + imag + "j)";
    return "(" + real + "+" + imag + "j)";
}

// About how many columns a constant's text takes, so that a long display
// wraps before an item rather than after it.
int constantWidth(const PycHandle<PycObject>& object)
{
    switch (objectType(object)) {
    case 's':
    case 't':
    case 'R':
    case 'u': {
        // Past the wrap column the width makes no difference, and a long
        // string need not be read to its end for every reference.
        auto string = object.cast<PycString>();
        int width = 3;
        for (size_t i = 0; i < string->data.size() && width <= wrapColumn; ++i) {
            unsigned char c = (unsigned char)string->data[i];
            width += (c >= 0x20 && c < 0x7F) ? 1 : 4;
        }
        return width;
    }
    case 'i':
        return int(std::to_string(object.cast<PycInt>()->value).size());
    case 'N':
    case 'T':
        return 4;
    case 'F':
        return 5;
    default:
        // Sequences wrap inside themselves; other numbers are short.
        return 8;
    }
}

// About how many columns an expression takes, for the same purpose. It
// looks at a few dozen nodes at most (whatever lies beyond is assumed
// short), so that wide trees cost no more time than small ones.
int nodeWidth(const NodeRef& node, int& budget)
{
    if (--budget < 0)
        return 8;
    switch (nodeKind(node)) {
    case ASTNode::NODE_NAME:
        return int(std::strlen(node.cast<ASTName>()->text()));
    case ASTNode::NODE_OBJECT:
        return constantWidth(node.cast<ASTObject>()->object);
    case ASTNode::NODE_BINARY:
    case ASTNode::NODE_COMPARE: {
        auto binary = node.cast<ASTBinary>();
        return nodeWidth(binary->left, budget) + int(std::strlen(binary->operatorText()))
            + nodeWidth(binary->right, budget);
    }
    case ASTNode::NODE_UNARY: {
        auto unary = node.cast<ASTUnary>();
        return int(std::strlen(unary->operatorText())) + nodeWidth(unary->operand, budget);
    }
    case ASTNode::NODE_SUBSCR: {
        auto subscr = node.cast<ASTSubscr>();
        return nodeWidth(subscr->container, budget) + nodeWidth(subscr->subscript, budget) + 2;
    }
    case ASTNode::NODE_CALL: {
        auto call = node.cast<ASTCall>();
        int width = nodeWidth(call->callee, budget) + 2;
        for (size_t i = 0; i < call->positional.size() && budget > 0; ++i)
            width += nodeWidth(call->positional[i], budget) + (i > 0 ? 2 : 0);
        return width;
    }
    default:
        return 8;
    }
}

int nodeWidth(const NodeRef& node)
{
    int budget = 48;
    return nodeWidth(node, budget);
}

void printItems(const std::vector<PycHandle<PycObject>>& items, PycCodeFile& file)
{
    for (size_t i = 0; i < items.size() && !outputFull(); ++i) {
        if (i > 0)
            itemSeparator(constantWidth(items[i]));
        printConstant(items[i], file);
    }
}

// The tuple of a constant node holding a tuple with items; empty otherwise.
PycHandle<PycTuple> constantTuple(const NodeRef& node)
{
    auto constant = node.cast<ASTObject>();
    auto tuple = constant ? constant->object.cast<PycTuple>() : PycHandle<PycTuple>();
    return tuple && !tuple->items.empty() ? tuple : PycHandle<PycTuple>();
}

} // namespace

void printConstant(PycHandle<PycObject> object, PycCodeFile& file)
{
    // A tuple may hold one large string many times over (interned
    // references); past the bound of the output none is built.
    if (outputFull()) {
        markIncomplete();
        return;
    }
    char buffer[64];
    switch (objectType(object)) {
    case '(': {
        auto tuple = object.cast<PycTuple>();
        out("(");
        printItems(tuple->items, file);
        out(tuple->items.size() == 1 ? ",)" : ")");
        break;
    }
    case '[':
        out("[");
        printItems(object.cast<PycList>()->items, file);
        out("]");
        break;
    case '{': {
        auto dict = object.cast<PycDict>();
        out("{");
        for (size_t i = 0; i < dict->keys.size(); ++i) {
            if (i > 0)
                out(", ");
            printConstant(dict->keys[i], file);
            out(": ");
            printConstant(dict->values[i], file);
        }
        out("}");
        break;
    }
    case '<':
    case '>': {
        auto set = object.cast<PycSet>();
        if (set->items.empty()) {
            out(set->typeLetter == '<' ? "set()" : "frozenset()");
            break;
        }
        // A frozenset constant comes from a set display that the compiler
        // froze (x in {1, 2}); the display gives it back.
        out("{");
        printItems(set->items, file);
        out("}");
        break;
    }
    case 'c': {
        auto code = object.cast<PycCode>();
        out("<CODE> ");
        out(nameText(code->name));
        break;
    }
    case 'N':
        out("None");
        break;
    case 'T':
        out("True");
        break;
    case 'F':
        out("False");
        break;
    case '.':
        out("...");
        break;
    case 'S':
        out("StopIteration");
        break;
    case 's':
    case 't':
    case 'R':
        printString(object.cast<PycString>(), isThreeX(file) || unicodeLiterals ? 'b' : 0, false,
            outputStream());
        break;
    case 'u':
        printString(object.cast<PycString>(), isThreeX(file) ? 0 : 'u', false, outputStream());
        break;
    case 'i':
        std::snprintf(buffer, sizeof buffer, "%d", object.cast<PycInt>()->value);
        out(buffer);
        break;
    case 'I':
        // A 64-bit integer: a plain int on the platform that wrote it.
        std::snprintf(
            buffer, sizeof buffer, "%lld", (long long)object.cast<PycLong>()->int64Value());
        out(buffer);
        break;
    case 'l': {
        std::string text = object.cast<PycLong>()->hexText();
        if (isThreeX(file))
            text.pop_back(); // 3.x has no long suffix
        out(text);
        break;
    }
    case 'f':
        out(floatTextOf(object.cast<PycFloat>()->text));
        break;
    case 'g':
        out(floatText(object.cast<PycCFloat>()->value));
        break;
    case 'x': {
        auto number = object.cast<PycComplex>();
        std::string real = floatTextOf(number->text);
        bool realIsZero = std::strtod(real.c_str(), nullptr) == 0.0 && real[0] != '-';
        out(complexText(real, floatTextOf(number->imagText), realIsZero));
        break;
    }
    case 'y': {
        auto number = object.cast<PycCComplex>();
        bool realIsZero = number->value == 0.0 && !std::signbit(number->value);
        out(complexText(floatText(number->value), floatText(number->imagValue), realIsZero));
        break;
    }
    default:
        // A missing object (from a damaged file) cannot be written as source.
        markIncomplete();
        break;
    }
}

int comparePrecedence(NodeRef parent, NodeRef child, bool rightSide)
{
    int parentLevel = expressionLevel(parent);
    int childLevel = expressionLevel(child);
    if (childLevel < parentLevel)
        return 1;
    if (childLevel > parentLevel)
        return -1;
    switch (parentLevel) {
    case LV_COMPARE:
        // a < b < c is a chain; (a < b) < c is not.
        return 1;
    case LV_POWER:
    case LV_TERNARY:
        // ** and conditional expressions group from the right.
        return rightSide ? -1 : 1;
    case LV_UNARY:
    case LV_NOT:
    case LV_ATOM:
    case LV_POSTFIX:
        return -1;
    default:
        // Everything else groups from the left: a - (b - c) keeps its
        // parentheses, (a - b) - c needs none.
        return rightSide ? 1 : -1;
    }
}

void printOperand(NodeRef parent, NodeRef child, PycCodeFile& file, bool rightSide)
{
    if (comparePrecedence(parent, child, rightSide) > 0) {
        outChar('(');
        printNode(child, file);
        outChar(')');
    } else {
        printNode(child, file);
    }
}

void writeIndent(int depth)
{
    if (printLineOpen || inLambdaBody)
        return;
    for (int i = 0; i < depth; ++i)
        out("    ");
}

void writeLineEnd()
{
    if (printLineOpen || inLambdaBody)
        return;
    outChar('\n');
}

namespace {

// A parameter that the body unpacks: a tuple, or "(x)", which the compiler
// treats as one of them.
void printUnpackedParameter(const NodeRef& target, PycCodeFile& file)
{
    bool bare = nodeKind(target) != ASTNode::NODE_TUPLE;
    if (bare)
        outChar('(');
    printNode(target, file);
    if (bare)
        outChar(')');
}

// Parameters of a function: the argument names with their defaults (which
// belong to the last arguments), then *args and **kwargs. The first one is
// preceded by leading.
void printParameters(const PycHandle<PycCode>& code, const std::vector<NodeRef>& defaults,
    const std::vector<std::pair<NodeRef, NodeRef>>& keywordDefaults, PycCodeFile& file,
    const char* leading)
{
    bool first = true;
    auto separate = [&]() {
        out(first ? leading : ", ");
        first = false;
    };
    auto printDefault = [&](int index, int count) {
        int firstDefault = count - int(defaults.size());
        if (index >= firstDefault && index - firstDefault < int(defaults.size())) {
            out(" = ");
            printNode(defaults[size_t(index - firstDefault)], file);
        }
    };
    // Up to 1.4 the body unpacks its arguments itself.
    UnpackedArguments unpacked = unpackedArguments(code, file);
    if (unpacked.found && code->argCount == 0) {
        int count = int(unpacked.targets.size());
        for (int i = 0; i < count; ++i) {
            separate();
            printNode(unpacked.targets[size_t(i)], file);
            printDefault(i, count);
        }
        if (unpacked.rest) {
            separate();
            out("*");
            printNode(unpacked.rest, file);
        }
        return;
    }
    // The reader refuses code objects whose counts exceed the variable
    // names; a code object made in memory is held to its table all the same.
    int names = code->varNameCount();
    int argCount = std::max(0, std::min(code->argCount, names));
    int kwOnlyCount = std::max(0, std::min(code->kwOnlyArgCount, names - argCount));
    for (int i = 0; i < argCount; ++i) {
        separate();
        // A tuple parameter has a name no source can give: ".2", or none.
        const char* name = nameText(code->varName(i));
        NodeRef target = name[0] == '.' || name[0] == 0 ? tupleParameter(code, file, i) : nullNode;
        if (target)
            printUnpackedParameter(target, file);
        else
            out(name);
        printDefault(i, argCount);
    }
    int extra = argCount + kwOnlyCount;
    if (code->flags & PycCode::CO_VARARGS) {
        separate();
        out("*");
        out(nameText(code->varName(extra)));
    } else if (kwOnlyCount > 0) {
        separate();
        out("*");
    }
    for (int i = argCount; i < extra; ++i) {
        separate();
        const char* name = nameText(code->varName(i));
        out(name);
        for (const auto& keyword : keywordDefaults) {
            auto key = keyword.first.cast<ASTObject>();
            if (key && std::strcmp(nameText(key->object), name) == 0) {
                out(" = ");
                printNode(keyword.second, file);
            }
        }
    }
    if (code->flags & PycCode::CO_VARKEYWORDS) {
        separate();
        out("**");
        out(nameText(code->varName(extra + ((code->flags & PycCode::CO_VARARGS) ? 1 : 0))));
    }
}

// Writes a function's body (its code node) inline as a lambda's expression.
void printLambdaBody(const NodeRef& codeNode, PycCodeFile& file)
{
    bool wasInLambda = inLambdaBody;
    inLambdaBody = true;
    printNode(codeNode, file);
    inLambdaBody = wasInLambda;
}

// A def or class in a class body whose name begins with two underscores is
// stored under its mangled name (_Class__name); the statement names it as
// written.
void printDefinitionName(const NodeRef& target, const PycHandle<PycString>& name, PycCodeFile& file)
{
    auto targetName = target.cast<ASTName>();
    if (targetName && name && name->data.size() > 2 && name->data.compare(0, 2, "__") == 0) {
        const std::string& stored = targetName->name ? targetName->name->data : std::string();
        if (stored.size() > name->data.size() && stored[0] == '_'
            && stored.compare(stored.size() - name->data.size(), name->data.size(), name->data)
                == 0) {
            out(name->data);
            return;
        }
    }
    printNode(target, file);
}

void printFunctionStore(const PycHandle<ASTFunction>& function, const NodeRef& target,
    const std::vector<NodeRef>& moreTargets, PycCodeFile& file)
{
    PycHandle<PycCode> code = codeOf(function->code);
    if (!code) {
        markIncomplete();
        return;
    }
    bool lambda = code->nameString() && code->nameString()->equalsText("<lambda>");
    out("\n");
    writeIndent(indentLevel);
    for (const NodeRef& decorator : function->decorators) {
        out("@");
        printNode(decorator, file);
        out("\n");
        writeIndent(indentLevel);
    }
    if (lambda) {
        // a = b = lambda: ... names the lambda's targets in their order.
        printNode(target, file);
        for (const NodeRef& more : moreTargets) {
            out(" = ");
            printNode(more, file);
        }
        out(" = lambda");
    } else {
        out("def ");
        printDefinitionName(target, code->nameString(), file);
        out("(");
    }
    printParameters(code, function->defaults, function->kwDefaults, file, lambda ? " " : "");
    if (lambda) {
        out(": ");
        printLambdaBody(function->code, file);
    } else {
        out("):\n");
        defHeaderPending = true;
        printNode(function->code, file);
    }
}

void printClassStore(const PycHandle<ASTClass>& classNode, const NodeRef& target, PycCodeFile& file)
{
    out("\n");
    writeIndent(indentLevel);
    for (const NodeRef& decorator : classNode->decorators) {
        out("@");
        printNode(decorator, file);
        out("\n");
        writeIndent(indentLevel);
    }
    out("class ");
    printNode(target, file);
    auto bases = classNode->bases.cast<ASTTuple>();
    if (bases && !bases->items.empty()) {
        out("(");
        for (size_t i = 0; i < bases->items.size(); ++i) {
            if (i > 0)
                out(", ");
            printNode(bases->items[i], file);
        }
        out("):\n");
    } else {
        out(":\n");
    }
    // The body is the call of the function that runs the class statements.
    auto call = classNode->body.cast<ASTCall>();
    auto function = call ? call->callee.cast<ASTFunction>() : PycHandle<ASTFunction>();
    if (!function) {
        markIncomplete();
        return;
    }
    printNode(function->code, file);
}

void printModuleName(const PycHandle<ASTImport>& import, PycCodeFile& file)
{
    NodeRef name = import->moduleName;
    // A module name that is itself an import stands for that import's name.
    if (auto inner = name.cast<ASTImport>())
        name = inner->moduleName;
    for (int i = 0; i < import->level; ++i)
        outChar('.');
    auto moduleName = name.cast<ASTName>();
    if (moduleName && import->level > 0 && moduleName->name && moduleName->name->data.empty())
        return; // from . import x
    printNode(name, file);
}

const char* importedName(const PycHandle<ASTImport>& import)
{
    NodeRef name = import->moduleName;
    if (auto inner = name.cast<ASTImport>())
        name = inner->moduleName;
    auto moduleName = name.cast<ASTName>();
    return moduleName ? moduleName->text() : "";
}

void printImportStore(const PycHandle<ASTImport>& import, const NodeRef& target, PycCodeFile& file)
{
    if (import->fromList) {
        auto fromList = import->fromList.cast<ASTObject>();
        PycHandle<PycObject> names = fromList ? fromList->object : nullObject;
        if (names == noneObject) {
            out("import ");
            printModuleName(import, file);
            return;
        }
        out("from ");
        printModuleName(import, file);
        out(" import ");
        if (auto tuple = names.cast<PycTuple>()) {
            for (size_t i = 0; i < tuple->items.size(); ++i) {
                if (i > 0)
                    out(", ");
                out(nameText(tuple->items[i]));
            }
        } else {
            out(nameText(names));
        }
        return;
    }
    out("import ");
    printModuleName(import, file);
    // import a.b binds a; import a.b as c binds c to a.b.
    std::string module = importedName(import);
    auto targetName = target.cast<ASTName>();
    std::string bound = targetName ? targetName->text() : "";
    std::string head = module.substr(0, module.find('.'));
    if (bound != module && (bound != head || import->attributeLoaded)) {
        out(" as ");
        printNode(target, file);
    }
}

void printStore(const PycHandle<ASTStore>& store, PycCodeFile& file)
{
    const NodeRef& value = store->value;
    const NodeRef& target = store->target;
    switch (nodeKind(value)) {
    case ASTNode::NODE_FUNCTION:
        printFunctionStore(value.cast<ASTFunction>(), target, store->moreTargets, file);
        return;
    case ASTNode::NODE_CLASS:
        printClassStore(value.cast<ASTClass>(), target, file);
        return;
    case ASTNode::NODE_IMPORT:
        printImportStore(value.cast<ASTImport>(), target, file);
        return;
    case ASTNode::NODE_BINARY:
        if (value.cast<ASTBinary>()->isInplace()) {
            printNode(value, file);
            return;
        }
        break;
    default:
        break;
    }
    if (store->docstring) {
        auto constant = value.cast<ASTObject>();
        auto text = constant ? constant->object.cast<PycString>() : PycHandle<PycString>();
        if (text) {
            char prefix = 0;
            if (text->typeLetter == 'u')
                prefix = isThreeX(file) ? 0 : 'u';
            else if (isThreeX(file) || unicodeLiterals)
                prefix = 'b';
            printString(text, prefix, true, outputStream());
            return;
        }
    }
    printNode(target, file);
    for (const NodeRef& more : store->moreTargets) {
        out(" = ");
        printNode(more, file);
    }
    out(" = ");
    printNode(value, file);
}

void printImport(const PycHandle<ASTImport>& import, PycCodeFile& file)
{
    if (import->stores.empty()) {
        out("import ");
        printModuleName(import, file);
        return;
    }
    out("from ");
    printModuleName(import, file);
    out(" import ");
    for (size_t i = 0; i < import->stores.size(); ++i) {
        if (i > 0)
            out(", ");
        auto store = import->stores[i].cast<ASTStore>();
        if (!store) {
            markIncomplete();
            continue;
        }
        printNode(store->value, file);
        auto valueName = store->value.cast<ASTName>();
        auto targetName = store->target.cast<ASTName>();
        bool same = valueName && targetName && valueName->name
            && valueName->name->sameText(targetName->name);
        if (!same) {
            out(" as ");
            printNode(store->target, file);
        }
    }
}

// Set just before a statement is written, so that the node knows it
// stands alone (a yield statement needs no parentheses).
bool atStatementStart = false;

// The stream of the print statement that is open on the current line.
NodeRef openPrintStream;

void printPrint(const PycHandle<ASTPrint>& print, PycCodeFile& file)
{
    if (!print->value) {
        if (!printLineOpen) {
            out("print");
            if (print->stream) {
                out(" >>");
                printNode(print->stream, file);
            }
        }
        printLineOpen = false;
        openPrintStream = nullNode;
        return;
    }
    if (!printLineOpen) {
        out("print ");
        if (print->stream) {
            out(">>");
            printNode(print->stream, file);
            out(", ");
        }
    } else {
        out(", ");
    }
    printNode(print->value, file);
    printLineOpen = true;
    openPrintStream = print->stream;
}

// Ends a print line left open by a trailing comma before a statement that
// does not continue it.
void closeOpenPrint(const NodeRef& next)
{
    if (!printLineOpen)
        return;
    auto print = next.cast<ASTPrint>();
    if (print && print->stream == openPrintStream)
        return;
    out(",\n");
    printLineOpen = false;
    openPrintStream = nullNode;
}

void printBlock(const PycHandle<ASTBlock>& block, PycCodeFile& file)
{
    if (block->blockType == ASTBlock::BLK_ELSE && block->empty())
        return;
    if (block->blockType == ASTBlock::BLK_CONTAINER) {
        writeLineEnd();
        printBlockBody(block, file);
        writeLineEnd();
        return;
    }
    printLineOpen = false;
    out(blockTypeText(block->blockType));
    switch (block->blockType) {
    case ASTBlock::BLK_IF:
    case ASTBlock::BLK_ELIF:
    case ASTBlock::BLK_WHILE: {
        auto cond = block.cast<ASTCondBlock>();
        if (cond && block->blockType == ASTBlock::BLK_WHILE && !cond->condition) {
            // A loop whose test the compiler left out: while 1.
            out(" 1");
        } else if (cond) {
            if (cond->negated) {
                // not binds less tightly than everything but and, or, lambda.
                out(" not ");
                bool parens = expressionLevel(cond->condition) < LV_NOT;
                if (parens)
                    outChar('(');
                printNode(cond->condition, file);
                if (parens)
                    outChar(')');
            } else {
                out(" ");
                printNode(cond->condition, file);
            }
        }
        break;
    }
    case ASTBlock::BLK_FOR: {
        auto loop = block.cast<ASTIterBlock>();
        if (loop) {
            out(" ");
            printNode(loop->target, file);
            out(" in ");
            printNode(loop->iterable, file);
        }
        break;
    }
    case ASTBlock::BLK_EXCEPT: {
        auto handler = block.cast<ASTCondBlock>();
        if (handler && handler->condition) {
            out(" ");
            printNode(handler->condition, file);
            if (handler->exceptTarget) {
                out(file.majorVersion >= 3 ? " as " : ", ");
                printNode(handler->exceptTarget, file);
            }
        }
        break;
    }
    case ASTBlock::BLK_WITH: {
        auto with = block.cast<ASTWithBlock>();
        if (with) {
            out(" ");
            printNode(with->contextExpr, file);
            if (with->asTarget) {
                out(" as ");
                printNode(with->asTarget, file);
            }
        }
        break;
    }
    default:
        break;
    }
    out(":\n");
    ++indentLevel;
    printBlockBody(block, file);
    if (printLineOpen)
        out(",");
    --indentLevel;
    printLineOpen = false;
    openPrintStream = nullNode;
}

void printUnsupported(int kind)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "<NODE:%d>", kind);
    out(buffer);
    std::fprintf(stderr, "Unsupported Node type: %d\n", kind);
    markIncomplete();
}

} // namespace

void printBlockBody(PycHandle<ASTBlock> block, PycCodeFile& file)
{
    if (!block)
        return;
    if (block->statements.empty()) {
        writeIndent(indentLevel);
        out("pass");
        return;
    }
    const auto& statements = block->statements;
    for (size_t i = 0; i < statements.size(); ++i) {
        closeOpenPrint(statements[i]);
        if (nodeKind(statements[i]) != ASTNode::NODE_LIST && !printLineOpen && !inLambdaBody)
            writeIndent(indentLevel);
        atStatementStart = true;
        printNode(statements[i], file);
        if (i + 1 < statements.size() && !printLineOpen && !inLambdaBody)
            out("\n");
    }
}

void printNode(NodeRef node, PycCodeFile& file)
{
    // A hostile file can nest expressions until the stack runs out; what
    // lies deeper than any compiler nests is left out.
    static int depth = 0;
    if (depth >= maxPrintDepth) {
        if (!depthReported)
            std::fprintf(stderr, "Expressions nested deeper than %d levels\n", maxPrintDepth);
        depthReported = true;
        out("...");
        markIncomplete();
        return;
    }
    // Past the bound of the output nothing is written, so nothing need be
    // built either: a constant referred to many times would otherwise be
    // escaped again for every reference.
    if (outputFull()) {
        markIncomplete();
        return;
    }
    NestingDepth nesting(depth);
    const bool statementStart = atStatementStart;
    atStatementStart = false;
    if (!node) {
        out("None");
        return;
    }
    switch (node->kind) {
    case ASTNode::NODE_LIST: {
        auto list = node.cast<ASTNodeList>();
        ++indentLevel;
        for (const NodeRef& statement : list->statements) {
            closeOpenPrint(statement);
            if (nodeKind(statement) != ASTNode::NODE_LIST)
                writeIndent(indentLevel);
            atStatementStart = !inLambdaBody;
            // A statement opens no bracket of the one before (a name of a
            // damaged file may hold one).
            if (!inLambdaBody)
                openBrackets = 0;
            printNode(statement, file);
            writeLineEnd();
        }
        if (printLineOpen && !inLambdaBody) {
            out(",\n");
            printLineOpen = false;
            openPrintStream = nullNode;
        }
        --indentLevel;
        break;
    }
    case ASTNode::NODE_OBJECT: {
        auto object = node.cast<ASTObject>()->object;
        if (auto code = object.cast<PycCode>())
            decompileCode(code, file);
        else
            printConstant(object, file);
        break;
    }
    case ASTNode::NODE_UNARY: {
        auto unary = node.cast<ASTUnary>();
        out(unary->operatorText());
        printOperand(node, unary->operand, file, true);
        break;
    }
    case ASTNode::NODE_BINARY:
    case ASTNode::NODE_COMPARE: {
        auto binary = node.cast<ASTBinary>();
        if (binary->kind == ASTNode::NODE_BINARY && binary->op == ASTBinary::BIN_ATTR) {
            printPostfixOperand(binary->left, file, true);
            out(".");
            printNode(binary->right, file);
            break;
        }
        if (binary->isInplace()) {
            printNode(binary->left, file);
            out(binary->operatorText());
            printNode(binary->right, file);
            break;
        }
        // a + b + c + ...: the left operands of a chain are walked, not
        // recursed into, so that a long chain does not use up the stack.
        std::vector<PycHandle<ASTBinary>> chain { binary };
        for (;;) {
            auto left = chain.back()->left.cast<ASTBinary>();
            if (!left || left->kind != ASTNode::NODE_BINARY || left->op == ASTBinary::BIN_ATTR
                || left->isInplace() || comparePrecedence(chain.back(), left, false) > 0)
                break;
            chain.push_back(left);
        }
        printOperand(chain.back(), chain.back()->left, file, false);
        for (size_t i = chain.size(); i-- > 0;) {
            const auto& link = chain[i];
            if (link->kind == ASTNode::NODE_BINARY
                && (link->op == ASTBinary::BIN_LOG_AND || link->op == ASTBinary::BIN_LOG_OR)) {
                // A long condition breaks after its and / or.
                std::string text = link->operatorText();
                text.pop_back();
                out(text);
                if (!wrapLine(1 + nodeWidth(link->right)))
                    outChar(' ');
            } else {
                out(link->operatorText());
            }
            printOperand(link, link->right, file, true);
        }
        break;
    }
    case ASTNode::NODE_SLICE: {
        auto slice = node.cast<ASTSlice>();
        if (slice->op & 1)
            printNode(slice->left, file);
        out(":");
        if (slice->op & 2)
            printNode(slice->right, file);
        break;
    }
    case ASTNode::NODE_STORE:
        printStore(node.cast<ASTStore>(), file);
        break;
    case ASTNode::NODE_RETURN: {
        auto ret = node.cast<ASTReturn>();
        if (ret->returnKind == ASTReturn::YIELD && !statementStart) {
            // A yield inside an expression needs its parentheses.
            out(ret->value ? "(yield " : "(yield");
            if (ret->value)
                printNode(ret->value, file);
            out(")");
        } else if (inLambdaBody && ret->returnKind == ASTReturn::RETURN) {
            printNode(ret->value, file);
        } else if (!ret->value) {
            // "return None" is not allowed in a generator; "return" means
            // the same everywhere. A bare yield yields None.
            out(ret->returnKind == ASTReturn::YIELD ? "yield" : "return");
        } else {
            out(ret->returnKind == ASTReturn::YIELD ? "yield " : "return ");
            printNode(ret->value, file);
        }
        break;
    }
    case ASTNode::NODE_NAME:
        out(node.cast<ASTName>()->text());
        break;
    case ASTNode::NODE_DELETE:
        out("del ");
        printNode(node.cast<ASTDelete>()->value, file);
        break;
    case ASTNode::NODE_FUNCTION: {
        auto function = node.cast<ASTFunction>();
        PycHandle<PycCode> code = codeOf(function->code);
        if (!code) {
            printUnsupported(node->kind);
            return;
        }
        out("lambda");
        printParameters(code, function->defaults, function->kwDefaults, file, " ");
        out(": ");
        printLambdaBody(function->code, file);
        break;
    }
    case ASTNode::NODE_CALL: {
        auto call = node.cast<ASTCall>();
        printPostfixOperand(call->callee, file);
        out("(");
        bool first = true;
        auto separate = [&](int nextWidth) {
            if (!first)
                itemSeparator(nextWidth);
            first = false;
        };
        for (const NodeRef& argument : call->positional) {
            separate(nodeWidth(argument));
            printNode(argument, file);
        }
        for (const auto& keyword : call->keywords) {
            auto key = keyword.first.cast<ASTObject>();
            separate(
                int(std::strlen(key ? nameText(key->object) : "")) + 3 + nodeWidth(keyword.second));
            out(key ? nameText(key->object) : "");
            out(" = ");
            printNode(keyword.second, file);
        }
        if (call->starArg) {
            separate(1 + nodeWidth(call->starArg));
            out("*");
            printNode(call->starArg, file);
        }
        if (call->doubleStarArg) {
            separate(2 + nodeWidth(call->doubleStarArg));
            out("**");
            printNode(call->doubleStarArg, file);
        }
        out(")");
        break;
    }
    case ASTNode::NODE_IMPORT:
        printImport(node.cast<ASTImport>(), file);
        break;
    case ASTNode::NODE_TUPLE: {
        auto tuple = node.cast<ASTTuple>();
        out("(");
        for (size_t i = 0; i < tuple->items.size(); ++i) {
            if (i > 0)
                itemSeparator(nodeWidth(tuple->items[i]));
            printNode(tuple->items[i], file);
        }
        out(tuple->items.size() == 1 ? ",)" : ")");
        break;
    }
    case ASTNode::NODE_LIST_DISPLAY: {
        auto list = node.cast<ASTList>();
        out("[");
        ++indentLevel;
        for (size_t i = 0; i < list->items.size(); ++i) {
            out(i == 0 ? "\n" : ",\n");
            writeIndent(indentLevel);
            printNode(list->items[i], file);
        }
        --indentLevel;
        out("]");
        break;
    }
    case ASTNode::NODE_MAP: {
        auto map = node.cast<ASTMap>();
        out("{");
        ++indentLevel;
        for (size_t i = 0; i < map->entries.size(); ++i) {
            out(i == 0 ? "\n" : ",\n");
            writeIndent(indentLevel);
            printNode(map->entries[i].first, file);
            out(": ");
            printNode(map->entries[i].second, file);
        }
        --indentLevel;
        out(" }");
        break;
    }
    case ASTNode::NODE_SUBSCR: {
        auto subscr = node.cast<ASTSubscr>();
        printPostfixOperand(subscr->container, file);
        out("[");
        auto tuple = subscr->subscript.cast<ASTTuple>();
        if (tuple && !tuple->items.empty()) {
            // a[1:2, 3]: the items of an index tuple stand bare, which is
            // the only way to write slices inside it.
            for (size_t i = 0; i < tuple->items.size(); ++i) {
                if (i > 0)
                    out(", ");
                printNode(tuple->items[i], file);
            }
            if (tuple->items.size() == 1)
                out(",");
        } else if (auto items = constantTuple(subscr->subscript)) {
            // a[..., 1]: the compiler folded the index into a constant; an
            // ellipsis is written only bare inside the brackets.
            printItems(items->items, file);
            if (items->items.size() == 1)
                out(",");
        } else {
            printNode(subscr->subscript, file);
        }
        out("]");
        break;
    }
    case ASTNode::NODE_PRINT:
        printPrint(node.cast<ASTPrint>(), file);
        break;
    case ASTNode::NODE_CONVERT:
        out("`");
        printNode(node.cast<ASTConvert>()->value, file);
        out("`");
        break;
    case ASTNode::NODE_KEYWORD:
        out(keywordText(node.cast<ASTKeyword>()->word));
        break;
    case ASTNode::NODE_RAISE: {
        auto raise = node.cast<ASTRaise>();
        out("raise");
        for (size_t i = 0; i < raise->arguments.size(); ++i) {
            out(i == 0 ? " " : ", ");
            printNode(raise->arguments[i], file);
        }
        break;
    }
    case ASTNode::NODE_EXEC: {
        auto exec = node.cast<ASTExec>();
        out("exec ");
        printNode(exec->statement, file);
        if (exec->globals) {
            out(" in ");
            printNode(exec->globals, file);
            if (exec->locals && exec->locals != exec->globals) {
                out(", ");
                printNode(exec->locals, file);
            }
        }
        break;
    }
    case ASTNode::NODE_BLOCK:
        printBlock(node.cast<ASTBlock>(), file);
        break;
    case ASTNode::NODE_COMPREHENSION: {
        auto comprehension = node.cast<ASTComprehension>();
        static const char* const opening[] = { "[ ", "(", "{", "{" };
        static const char* const closing[] = { " ]", ")", "}", "}" };
        int form = comprehension->form >= 0 && comprehension->form < 4 ? comprehension->form : 0;
        out(opening[form]);
        if (form == ASTComprehension::DICT) {
            printNode(comprehension->key, file);
            out(": ");
        }
        printNode(comprehension->result, file);
        for (const auto& generator : comprehension->generators) {
            out(" for ");
            printNode(generator->target, file);
            out(" in ");
            // The iterable and the filters are or-tests in the grammar.
            printBareOperand(generator->iterable, file, LV_OR);
            if (generator->condition) {
                out(" if ");
                printBareOperand(generator->condition, file, LV_OR);
            }
        }
        out(closing[form]);
        break;
    }
    case ASTNode::NODE_TERNARY: {
        auto ternary = node.cast<ASTTernary>();
        printOperand(node, ternary->value, file, false);
        out(" if ");
        printOperand(node, ternary->condition, file, false);
        out(" else ");
        printOperand(node, ternary->otherwise, file, true);
        break;
    }
    case ASTNode::NODE_CHAIN_COMPARE: {
        auto chain = node.cast<ASTChainCompare>();
        for (size_t i = 0; i < chain->operands.size(); ++i) {
            if (i > 0)
                out(ASTCompare::textOf(
                    i - 1 < chain->operators.size() ? chain->operators[i - 1] : -1));
            printOperand(node, chain->operands[i], file, i > 0);
        }
        break;
    }
    case ASTNode::NODE_ASSERT: {
        auto assertion = node.cast<ASTAssert>();
        out("assert ");
        printNode(assertion->condition, file);
        if (assertion->message) {
            out(", ");
            printNode(assertion->message, file);
        }
        break;
    }
    case ASTNode::NODE_SET: {
        auto set = node.cast<ASTSet>();
        out("{");
        for (size_t i = 0; i < set->items.size(); ++i) {
            if (i > 0)
                itemSeparator(nodeWidth(set->items[i]));
            printNode(set->items[i], file);
        }
        out("}");
        break;
    }
    case ASTNode::NODE_PASS:
        out("pass");
        break;
    default:
        printUnsupported(node->kind);
        break;
    }
}
