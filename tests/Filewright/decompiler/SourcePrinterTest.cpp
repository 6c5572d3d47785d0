/*
 * Builds small syntax trees by hand, prints them as Python source and compares the result with the
 * text expected. The short helpers wrap the node constructors so that a test reads close to the
 * source it expects. Trees pass through printModule, which runs printNode on a statement list and
 * captures both output streams; printExpr does the same for a single expression. The printer keeps
 * global state, so printModule resets it before printing, and a test that reads treeComplete does
 * so right after its own print. The last test hands a printed module to a real Python parser
 * instead of comparing text.
 */
#include "DecompilerTestSupport.h"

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
#include "ASTNodeList.h"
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
#include "PycCComplex.h"
#include "PycCode.h"
#include "PycCodeFile.h"
#include "PycInt.h"
#include "PycLong.h"
#include "PycOutputFile.h"
#include "PycTuple.h"
#include "SourcePrinter.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

NodeRef name(const char* text)
{
    return new ASTName(new PycString(text, 't'));
}

// A negative value becomes a single constant node, not a unary minus over a positive one, and the
// printer has to parenthesize the two differently from each other's source.
NodeRef num(int value)
{
    return new ASTObject(new PycInt(value));
}

NodeRef constant(PycObject* object)
{
    return new ASTObject(object);
}

// The text is a std::string so that zero bytes survive, provided the caller passes a length, as in
// std::string("\0a", 2). Type 's' is a byte string; type 'u' is Unicode text held as UTF-8.
NodeRef str(const std::string& text, char type = 's')
{
    return new ASTObject(new PycString(text, type));
}

// The operator sits between the operands here to read like source, while ASTBinary takes it last.
// Attribute access also goes through this helper: a.b is a binary node with BIN_ATTR.
NodeRef bin(NodeRef left, int op, NodeRef right)
{
    return new ASTBinary(left, right, op);
}

NodeRef cmp(NodeRef left, int op, NodeRef right)
{
    return new ASTCompare(left, right, op);
}

NodeRef un(int op, NodeRef operand)
{
    return new ASTUnary(operand, op);
}

// Value first and target second, the reverse of the order in the printed assignment. Swapping them
// still compiles, since both are NodeRef.
NodeRef store(NodeRef value, NodeRef target)
{
    return new ASTStore(value, target);
}

NodeRef call(
    NodeRef callee, std::vector<NodeRef> args = {}, std::vector<ASTCall::Keyword> keywords = {})
{
    return new ASTCall(callee, args, keywords);
}

// Puts the raw block into a handle before adding the statements in order. The result is typed as
// the base ASTBlock, so callers cast it back to reach setters such as setTarget or setContextExpr.
PycHandle<ASTBlock> block(ASTBlock* made, std::vector<NodeRef> statements)
{
    PycHandle<ASTBlock> handle(made);
    for (auto& statement : statements)
        handle->addStatement(statement);
    return handle;
}

// Prints a module made of the statements with the printer state of a fresh
// run, for a file of the given major version.
std::string printModule(
    std::vector<NodeRef> statements, int major = 2, std::string* errors = nullptr)
{
    PycCodeFile file;
    file.majorVersion = int16_t(major);
    // Gives 2.7 for major version 2 and 3.2 for anything else. The version changes the output: a
    // byte string gains its b prefix and a long loses its L suffix under 3.
    file.minorVersion = int16_t(major == 2 ? 7 : 2);
    PycHandle<ASTNodeList> list(new ASTNodeList(statements));
    std::string text;
    // The stdout capture is nested inside the stderr capture, so one print run yields both texts.
    // The inner lambda assigns text by reference, which is why text is declared outside.
    std::string err = captureStderr([&] {
        text = captureOutput([&] {
            resetPrinterState();
            printNode(list, file);
        });
    });
    // A caller that passes no errors pointer drops whatever went to stderr, so only tests that ask
    // for the messages check them.
    if (errors)
        *errors = err;
    return text;
}

std::string printExpr(NodeRef expression, int major = 2)
{
    std::string text = printModule({ expression }, major);
    // Removes one newline at most, so a surplus blank line still shows up as a mismatch, and empty
    // output stays empty.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// A code object of 2.7 whose body is just "return None".
PycHandle<PycCode> emptyCode(const char* codeName, std::vector<const char*> varNames = {},
    int argCount = 0, int flags = 0x43)
{
    PycHandle<PycCode> code(new PycCode);
    // The length 4 must be given because the two operand bytes are zero; built from the bare
    // literal, the string would end after its first character.
    code->code = new PycString(std::string("d\x00\x00S", 4), 's');
    PycHandle<PycTuple> consts(new PycTuple);
    // None has to be the first constant, since the zero operand in the bytecode above selects
    // index 0.
    consts->items.push_back(noneObject);
    consts->itemCount = 1;
    code->consts = consts;
    code->names = new PycTuple;
    PycHandle<PycTuple> vars(new PycTuple);
    for (const char* var : varNames)
        vars->items.push_back(new PycString(var, 't'));
    // itemCount is stored apart from the vector, so it is set by hand to match the names just
    // added.
    vars->itemCount = int32_t(vars->items.size());
    code->varNames = vars;
    code->name = new PycString(codeName, 't');
    // The count is taken as given and not checked against varNames, which lets a test build a code
    // object that claims more arguments than it has names.
    code->argCount = argCount;
    code->flags = flags;
    code->stackSize = 1;
    return code;
}

// The tree is made by a function, so each case builds its own nodes when the loop reaches it and
// shares none with its neighbours.
struct ExprCase {
    const char* expected;
    std::function<NodeRef()> build;
};

TEST(SourcePrinter, ParenthesesFollowPythonsPrecedence)
{
    using B = ASTBinary;
    using C = ASTCompare;
    using U = ASTUnary;
    // Parentheses are expected where dropping them would make Python read a different tree. Power
    // groups to the right: 2 ** 3 ** 2 is 512 but (2 ** 3) ** 2 is 64, so only the left-nested
    // form needs them. It also binds tighter than a minus on its left: (-1) ** 2 is 1 while -1 **
    // 2 is -1, so a negative constant as base is wrapped too. In (1).real they keep "1." from
    // being read as the start of a float.
    const ExprCase cases[] = {
        { "a * (b + c)",
            [] { return bin(name("a"), B::BIN_MULTIPLY, bin(name("b"), B::BIN_ADD, name("c"))); } },
        { "a * b + c",
            [] { return bin(bin(name("a"), B::BIN_MULTIPLY, name("b")), B::BIN_ADD, name("c")); } },
        { "a - (b + c)",
            [] { return bin(name("a"), B::BIN_SUBTRACT, bin(name("b"), B::BIN_ADD, name("c"))); } },
        { "a - (b - c)",
            [] {
                // Subtraction groups to the left, so a right operand of the same level needs
                // parentheses: 5 - (3 - 1) is 3, but 5 - 3 - 1 is 1.
                return bin(name("a"), B::BIN_SUBTRACT, bin(name("b"), B::BIN_SUBTRACT, name("c")));
            } },
        { "a - b - c",
            [] {
                // The left-nested twin of the case above is how Python reads the bare text, so
                // nothing is added.
                return bin(bin(name("a"), B::BIN_SUBTRACT, name("b")), B::BIN_SUBTRACT, name("c"));
            } },
        { "a / (b * c)",
            [] {
                // Division and multiplication share a level, so the right operand is wrapped: 8 /
                // (2 * 2) is 2, while 8 / 2 * 2 is 8.
                return bin(name("a"), B::BIN_DIVIDE, bin(name("b"), B::BIN_MULTIPLY, name("c")));
            } },
        { "a * b % c",
            [] {
                return bin(bin(name("a"), B::BIN_MULTIPLY, name("b")), B::BIN_MODULO, name("c"));
            } },
        { "a ** b ** c",
            [] { return bin(name("a"), B::BIN_POWER, bin(name("b"), B::BIN_POWER, name("c"))); } },
        { "(a ** b) ** c",
            [] { return bin(bin(name("a"), B::BIN_POWER, name("b")), B::BIN_POWER, name("c")); } },
        { "-a ** b", [] { return un(U::UN_NEGATIVE, bin(name("a"), B::BIN_POWER, name("b"))); } },
        { "(-a) ** b", [] { return bin(un(U::UN_NEGATIVE, name("a")), B::BIN_POWER, name("b")); } },
        { "(-1) ** b", [] { return bin(num(-1), B::BIN_POWER, name("b")); } },
        { "a << b + c",
            [] { return bin(name("a"), B::BIN_LSHIFT, bin(name("b"), B::BIN_ADD, name("c"))); } },
        { "(a | b) & c",
            [] { return bin(bin(name("a"), B::BIN_OR, name("b")), B::BIN_AND, name("c")); } },
        { "a | b & c",
            [] { return bin(name("a"), B::BIN_OR, bin(name("b"), B::BIN_AND, name("c"))); } },
        { "a ^ (b | c)",
            [] { return bin(name("a"), B::BIN_XOR, bin(name("b"), B::BIN_OR, name("c"))); } },
        { "~(a + b)", [] { return un(U::UN_INVERT, bin(name("a"), B::BIN_ADD, name("b"))); } },
        { "not (a and b)",
            [] { return un(U::UN_NOT, bin(name("a"), B::BIN_LOG_AND, name("b"))); } },
        { "not a == b", [] { return un(U::UN_NOT, cmp(name("a"), C::CMP_EQUAL, name("b"))); } },
        { "a and not b", [] { return bin(name("a"), B::BIN_LOG_AND, un(U::UN_NOT, name("b"))); } },
        { "a or b and c",
            [] {
                // "and" binds tighter than "or", so this nesting needs no parentheses.
                return bin(name("a"), B::BIN_LOG_OR, bin(name("b"), B::BIN_LOG_AND, name("c")));
            } },
        { "(a or b) and c",
            [] {
                // Without the parentheses a true a with a false c would give a true result instead
                // of a false one.
                return bin(bin(name("a"), B::BIN_LOG_OR, name("b")), B::BIN_LOG_AND, name("c"));
            } },
        { "a and (b and c)",
            [] {
                // The value would be the same without parentheses, but the bare text parses as (a
                // and b) and c, so the printer keeps the tree's own grouping.
                return bin(name("a"), B::BIN_LOG_AND, bin(name("b"), B::BIN_LOG_AND, name("c")));
            } },
        { "a < b + c",
            [] { return cmp(name("a"), C::CMP_LESS, bin(name("b"), B::BIN_ADD, name("c"))); } },
        { "(a < b) == c",
            [] { return cmp(cmp(name("a"), C::CMP_LESS, name("b")), C::CMP_EQUAL, name("c")); } },
        { "a == b and c is not d",
            [] {
                // Comparisons bind tighter than "and", so both sides stay bare.
                return bin(cmp(name("a"), C::CMP_EQUAL, name("b")), B::BIN_LOG_AND,
                    cmp(name("c"), C::CMP_IS_NOT, name("d")));
            } },
        { "a not in (b or c)",
            [] {
                return cmp(name("a"), C::CMP_NOT_IN, bin(name("b"), B::BIN_LOG_OR, name("c")));
            } },
        { "(a + b).c",
            [] { return bin(bin(name("a"), B::BIN_ADD, name("b")), B::BIN_ATTR, name("c")); } },
        { "a.b.c",
            [] { return bin(bin(name("a"), B::BIN_ATTR, name("b")), B::BIN_ATTR, name("c")); } },
        { "(1).real", [] { return bin(num(1), B::BIN_ATTR, name("real")); } },
        { "(a + b)[0]",
            [] { return NodeRef(new ASTSubscr(bin(name("a"), B::BIN_ADD, name("b")), num(0))); } },
        { "(a or b)()", [] { return call(bin(name("a"), B::BIN_LOG_OR, name("b"))); } },
        { "-a.b", [] { return un(U::UN_NEGATIVE, bin(name("a"), B::BIN_ATTR, name("b"))); } },
        { "--a", [] { return un(U::UN_NEGATIVE, un(U::UN_NEGATIVE, name("a"))); } },
    };
    for (const ExprCase& c : cases)
        EXPECT_EQ(printExpr(c.build()), c.expected);
}

TEST(SourcePrinter, ConstantsKeepTheirValues)
{
    PycHandle<PycLong> wide(new PycLong('I'));
    // The digits are 16 bits wide with the lowest first, so a 1 at index 2 stands for 65536 *
    // 65536 = 4294967296. The zero above it must not change the result.
    wide->digits = { 0, 0, 1, 0 };
    wide->digitCount = 4;
    PycHandle<PycLong> longValue(new PycLong('l'));
    // A single digit of 31 prints in hexadecimal as 0x1F. The same object is used for both major
    // versions, and only version 2 adds the L.
    longValue->digits = { 31 };
    longValue->digitCount = 1;
    PycHandle<PycCComplex> complex(new PycCComplex);
    complex->value = 1.5;
    complex->imagValue = -2.0;
    // Only the imaginary part is set, and the expected text is then a bare 2.0j, without the real
    // part and parentheses of the other complex value.
    PycHandle<PycCComplex> imaginary(new PycCComplex);
    imaginary->imagValue = 2.0;
    PycHandle<PycTuple> one(new PycTuple);
    // A tuple of one item needs its trailing comma, because (1) is just the number 1.
    one->items = { new PycInt(1) };
    PycHandle<PycTuple> mixed(new PycTuple);
    mixed->items = { new PycInt(1), new PycString("a", 's'), noneObject, trueObject, falseObject };

    struct Case {
        const char* expected;
        NodeRef node;
        int major;
    };
    // Floats must read back as the same value and type: 1.0 keeps its ".0", and 0.1 + 0.2 needs
    // all 17 significant digits while 0.1 stays short. 1e308 * 10 overflows to infinity, which has
    // no literal of its own in Python, so it is written as 1e999, which overflows back to
    // infinity. A null node prints as None.
    const Case cases[] = {
        { "7", num(7), 2 },
        { "-3", num(-3), 2 },
        { "4294967296", NodeRef(new ASTObject(wide)), 2 },
        { "0x1FL", NodeRef(new ASTObject(longValue)), 2 },
        { "0x1F", NodeRef(new ASTObject(longValue)), 3 },
        { "1.0", constant(new PycCFloat(1.0)), 2 },
        { "0.1", constant(new PycCFloat(0.1)), 2 },
        { "1e-300", constant(new PycCFloat(1e-300)), 2 },
        { "0.30000000000000004", constant(new PycCFloat(0.1 + 0.2)), 2 },
        { "1e999", constant(new PycCFloat(1e308 * 10)), 2 },
        { "(1.5-2.0j)", NodeRef(new ASTObject(complex)), 2 },
        { "2.0j", NodeRef(new ASTObject(imaginary)), 2 },
        { "(1,)", NodeRef(new ASTObject(one)), 2 },
        { "(1, 'a', None, True, False)", NodeRef(new ASTObject(mixed)), 2 },
        { "(1, b'a', None, True, False)", NodeRef(new ASTObject(mixed)), 3 },
        { "None", nullNode, 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(printExpr(c.node, c.major), c.expected);
    EXPECT_EQ(printExpr(new ASTTuple), "()");
}

TEST(SourcePrinter, StringsEscapeEveryByte)
{
    struct Case {
        std::string text;
        char type;
        int major;
        const char* expected;
    };
    const Case cases[] = {
        { "plain", 's', 2, "'plain'" },
        { "it's", 's', 2, "\"it's\"" },
        { "it's \"x\"", 's', 2, "'it\\'s \"x\"'" },
        { std::string("\0a", 2), 's', 2, "'\\x00a'" },
        { "\x7f\xe9\n\t\r\\\x01", 's', 2, "'\\x7f\\xe9\\n\\t\\r\\\\\\x01'" },
        { "caf\xc3\xa9 \xe2\x82\xac", 'u', 2, "u'caf\\u00e9 \\u20ac'" },
        { "\xf0\x9f\x98\x80", 'u', 2, "u'\\U0001f600'" },
        { "caf\xc3\xa9", 'u', 3, "'caf\xc3\xa9'" },
        { "\xe9", 's', 3, "b'\\xe9'" },
        { "", 's', 2, "''" },
        { "", 'u', 2, "u''" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(printExpr(str(c.text, c.type), c.major), c.expected) << c.text;
}

TEST(SourcePrinter, DocstringsUseTripleQuotes)
{
    PycHandle<ASTStore> doc(new ASTStore(str("Text with ''' and\nline"), name("__doc__")));
    // This flag, not the name __doc__, selects the triple-quoted form. The text contains ''',
    // which would end such a string early, so """ is expected instead, and the newline stays a
    // real line break.
    doc->docstring = true;
    EXPECT_EQ(printModule({ doc }), "\"\"\"Text with ''' and\nline\"\"\"\n");
    PycHandle<ASTStore> bytesDoc(new ASTStore(str("text"), name("__doc__")));
    bytesDoc->docstring = true;
    EXPECT_EQ(printModule({ bytesDoc }, 3), "b'''text'''\n");
    // A later assignment to __doc__ stays an assignment.
    EXPECT_EQ(printModule({ store(str("x"), name("__doc__")) }), "__doc__ = 'x'\n");
    // A number cannot be a docstring, so this too prints as a plain assignment.
    EXPECT_EQ(printModule({ store(num(5), name("__doc__")) }), "__doc__ = 5\n");
}

TEST(SourcePrinter, SimpleStatements)
{
    PycHandle<ASTMap> map(new ASTMap);
    map->add(str("k"), num(1));
    PycHandle<ASTCall> starCall(new ASTCall(name("f"), { name("a") }, { { str("key"), num(1) } }));
    starCall->setStarArg(name("args"));
    starCall->setDoubleStarArg(name("kw"));
    // The local variable hides the block() helper for the rest of this test. The loop block
    // carries only its iterable and target; inside a comprehension it serves as a generator and
    // prints as "for x in y" on the same line.
    PycHandle<ASTBlock> block(new ASTIterBlock(ASTBlock::BLK_FOR, 0, name("y")));
    block.cast<ASTIterBlock>()->setTarget(name("x"));
    PycHandle<ASTComprehension> comprehension(new ASTComprehension(name("x")));
    comprehension->addGenerator(block.cast<ASTIterBlock>());

    struct Case {
        const char* expected;
        NodeRef node;
    };
    // An in-place operator supplies the whole "a += 1", so the store must not write its target a
    // second time. Slice kind 0 has no bounds and kind 3 has both; a step is a kind 3 slice whose
    // left side is itself a slice, which gives a[::2]. A tuple used as a subscript loses its
    // parentheses, because Python accepts a slice only directly inside the brackets. Maps and
    // lists put items on indented lines of their own.
    const Case cases[] = {
        { "a = 1\n", store(num(1), name("a")) },
        { "a += 1\n", store(bin(name("a"), ASTBinary::BIN_IP_ADD, num(1)), name("a")) },
        { "f(a, key = 1, *args, **kw)\n", starCall },
        { "del a[0]\n", NodeRef(new ASTDelete(new ASTSubscr(name("a"), num(0)))) },
        { "exec code in g, l\n", NodeRef(new ASTExec(name("code"), name("g"), name("l"))) },
        { "exec code\n", NodeRef(new ASTExec(name("code"), nullNode, nullNode)) },
        { "raise E, v\n", NodeRef(new ASTRaise({ name("E"), name("v") })) },
        { "raise\n", NodeRef(new ASTRaise({})) },
        { "x = `a`\n", store(new ASTConvert(name("a")), name("x")) },
        { "return a\n", NodeRef(new ASTReturn(name("a"))) },
        { "yield a\n", NodeRef(new ASTReturn(name("a"), ASTReturn::YIELD)) },
        { "break\n", NodeRef(new ASTKeyword(ASTKeyword::KW_BREAK)) },
        { "continue\n", NodeRef(new ASTKeyword(ASTKeyword::KW_CONTINUE)) },
        { "pass\n", NodeRef(new ASTNode(ASTNode::NODE_PASS)) },
        { "m = {\n    'k': 1 }\n", store(map, name("m")) },
        { "l = [\n    1,\n    2]\n", store(new ASTList({ num(1), num(2) }), name("l")) },
        { "t = (a, b)\n", store(new ASTTuple({ name("a"), name("b") }), name("t")) },
        { "(a, b) = c\n", store(name("c"), new ASTTuple({ name("a"), name("b") })) },
        { "x = [ x for x in y ]\n", store(comprehension, name("x")) },
        { "a[1:2] = b\n",
            store(name("b"), new ASTSubscr(name("a"), new ASTSlice(3, num(1), num(2)))) },
        { "x = a[:]\n",
            store(new ASTSubscr(name("a"), new ASTSlice(0, nullNode, nullNode)), name("x")) },
        { "x = a[::2]\n",
            store(new ASTSubscr(
                      name("a"), new ASTSlice(3, new ASTSlice(0, nullNode, nullNode), num(2))),
                name("x")) },
        { "x = a[1:2, 3]\n",
            store(
                new ASTSubscr(name("a"), new ASTTuple({ new ASTSlice(3, num(1), num(2)), num(3) })),
                name("x")) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(printModule({ c.node }), c.expected);
}

TEST(SourcePrinter, PrintStatementsShareALine)
{
    // One print node carries one item, and a node with no value stands for the newline that ends
    // the statement. Three nodes therefore make one printed line.
    EXPECT_EQ(printModule({ new ASTPrint(name("a"), nullNode), new ASTPrint(name("b"), nullNode),
                  new ASTPrint(nullNode, nullNode) }),
        "print a, b\n");
    // With no newline node the trailing comma has to stay, since in Python 2 it is what suppresses
    // the line end.
    EXPECT_EQ(printModule({ new ASTPrint(name("a"), nullNode) }), "print a,\n");
    EXPECT_EQ(printModule({ new ASTPrint(nullNode, nullNode) }), "print\n");
    NodeRef stream = name("f");
    // The stream is written once, at the start of the line, though both nodes carry it.
    EXPECT_EQ(printModule({ new ASTPrint(name("a"), stream), new ASTPrint(nullNode, stream) }),
        "print >>f, a\n");
    // A print left open is closed before the next statement.
    EXPECT_EQ(printModule({ new ASTPrint(name("a"), nullNode), store(num(1), name("x")) }),
        "print a,\nx = 1\n");
    // ... and before a print to another stream.
    EXPECT_EQ(printModule({ new ASTPrint(name("a"), nullNode), new ASTPrint(name("b"), name("f")),
                  new ASTPrint(nullNode, name("g")) }),
        "print a,\nprint >>f, b,\nprint >>g\n");
    // The end of a block also closes a print left open, so its comma and line end are written
    // before anything that follows the block.
    auto ifBlock = block(new ASTCondBlock(ASTBlock::BLK_IF, 0, name("x"), false),
        { new ASTPrint(name("a"), nullNode) });
    EXPECT_EQ(printModule({ ifBlock }), "if x:\n    print a,\n");
}

TEST(SourcePrinter, Blocks)
{
    // The last constructor argument negates the condition, so the tree holds plain x and the "not"
    // comes from the block.
    EXPECT_EQ(printModule({ block(new ASTCondBlock(ASTBlock::BLK_IF, 0, name("x"), true),
                  { store(num(1), name("a")) }) }),
        "if not x:\n    a = 1\n");
    // The negation applies to the whole condition: a bare "not a or b" would negate a alone. The
    // empty body needs "pass" to be valid Python.
    EXPECT_EQ(printModule({ block(new ASTCondBlock(ASTBlock::BLK_IF, 0,
                                      bin(name("a"), ASTBinary::BIN_LOG_OR, name("b")), true),
                  {}) }),
        "if not (a or b):\n    pass\n");
    EXPECT_EQ(
        printModule({ block(new ASTCondBlock(ASTBlock::BLK_WHILE, 0, name("x"), false), {}) }),
        "while x:\n    pass\n");
    // Unlike an empty if or while, an empty else is left out entirely, header included, and only a
    // line end remains.
    EXPECT_EQ(printModule({ block(new ASTBlock(ASTBlock::BLK_ELSE), {}) }), "\n");

    auto loop = block(new ASTIterBlock(ASTBlock::BLK_FOR, 0, name("items")),
        { new ASTKeyword(ASTKeyword::KW_CONTINUE) });
    loop.cast<ASTIterBlock>()->setTarget(new ASTTuple({ name("a"), name("b") }));
    EXPECT_EQ(printModule({ loop }), "for (a, b) in items:\n    continue\n");

    // The context expression and target are set after construction, so they must be in place
    // before the block is printed.
    auto with = block(new ASTWithBlock(0), { new ASTNode(ASTNode::NODE_PASS) });
    with.cast<ASTWithBlock>()->setContextExpr(call(name("open")));
    with.cast<ASTWithBlock>()->setAsTarget(name("f"));
    EXPECT_EQ(printModule({ with }), "with open() as f:\n    pass\n");

    // The container has no header of its own: its children print at its own level, with a blank
    // line before and after the group. An except block with a null condition becomes a bare
    // "except:".
    auto container = block(new ASTContainerBlock(10, 5),
        { block(new ASTBlock(ASTBlock::BLK_TRY, 0, 1), { call(name("f")) }),
            block(new ASTCondBlock(ASTBlock::BLK_EXCEPT, 0, name("E"), false), {}),
            block(new ASTCondBlock(ASTBlock::BLK_EXCEPT, 0, nullNode, false), {}),
            block(new ASTBlock(ASTBlock::BLK_ELSE), { call(name("g")) }),
            block(new ASTBlock(ASTBlock::BLK_FINALLY), {}) });
    EXPECT_EQ(printModule({ container }),
        "\ntry:\n    f()\nexcept E:\n    pass\nexcept:\n    pass\nelse:\n    g()\n"
        "finally:\n    pass\n\n");
}

TEST(SourcePrinter, Imports)
{
    // A level of -1 marks an import without a relative level; a positive level gives the number of
    // leading dots. The result must be wrapped in a store, or given stores of its own, to say
    // which names it binds.
    auto importOf = [](const char* module, NodeRef fromList, int level = -1) {
        PycHandle<ASTImport> import(new ASTImport(name(module), fromList));
        import->level = level;
        return import;
    };
    EXPECT_EQ(printModule({ store(importOf("os", nullNode), name("os")) }), "import os\n");
    // "import os.path" binds the name os, so a store to the first part of the dotted name needs no
    // "as".
    EXPECT_EQ(
        printModule({ store(importOf("os.path", nullNode), name("os")) }), "import os.path\n");
    auto dottedAs = importOf("xml.dom", nullNode);
    // The flag says that the submodule itself was fetched, not just the top package, so the stored
    // name is bound to xml.dom and needs an "as".
    dottedAs->attributeLoaded = true;
    EXPECT_EQ(printModule({ store(dottedAs, name("dom")) }), "import xml.dom as dom\n");
    EXPECT_EQ(printModule({ store(importOf("os", nullNode), name("o")) }), "import os as o\n");

    // A star import is told by the "*" in its from list; it binds no single name, so the store's
    // target is null.
    PycHandle<PycTuple> star(new PycTuple);
    star->items = { new PycString("*", 't') };
    EXPECT_EQ(printModule({ store(importOf("os", new ASTObject(star)), nullNode) }),
        "from os import *\n");

    auto from = importOf("os", nullNode);
    // The store's value is the name in the module and its target is the local name; "as" is
    // written only where they differ. These stores are enough for the "from" form, even though the
    // from list is null.
    from->addStore(store(name("path"), name("p")));
    from->addStore(store(name("sep"), name("sep")));
    EXPECT_EQ(printModule({ from }), "from os import path as p, sep\n");
    // An empty module name with level 1 leaves the dot alone: "from . import".
    auto relative = importOf("", nullNode, 1);
    relative->addStore(store(name("sibling"), name("sibling")));
    EXPECT_EQ(printModule({ relative }), "from . import sibling\n");
    auto parent = importOf("pkg", nullNode, 2);
    parent->addStore(store(name("x"), name("x")));
    EXPECT_EQ(printModule({ parent }), "from ..pkg import x\n");
}

TEST(SourcePrinter, DefinitionsAndLambdas)
{
    // 0x4F adds bits 0x04 and 0x08 to the default 0x43; these are CPython's flags for *args and
    // **kwargs. Those two names follow the two counted arguments in varNames.
    auto code = emptyCode("f", { "a", "b", "args", "kw" }, 2, 0x4F);
    // Defaults belong to the last arguments: one default for two arguments goes to b and leaves a
    // without one.
    NodeRef function(new ASTFunction(new ASTObject(code), { num(2) }));
    EXPECT_EQ(printModule({ store(function, name("f")) }),
        "\ndef f(a, b = 2, *args, **kw):\n    pass\n\n");

    // A count beyond the variable names (refused when read from a file)
    // writes only the names there are.
    auto lying = emptyCode("f", { "a", "b" }, 654245891, 0x43);
    EXPECT_EQ(printModule({ store(new ASTFunction(new ASTObject(lying), {}), name("f")) }),
        "\ndef f(a, b):\n    pass\n\n");

    auto lambdaCode = emptyCode("<lambda>", { "x" }, 1);
    // Replaces the body that returns None with one that returns the variable at index 0, which is
    // x. The "<lambda>" code name marks it as an expression, not a def.
    lambdaCode->code = new PycString(std::string("|\x00\x00S", 4), 's');
    NodeRef lambda(new ASTFunction(new ASTObject(lambdaCode), {}));
    EXPECT_EQ(printModule({ store(lambda, name("g")) }), "\ng = lambda x: x\n");
    // The same lambda node is printed a second time, so printing must not use up the tree. Inside
    // a call it has no blank line before it, unlike the direct assignment.
    EXPECT_EQ(printModule({ store(call(name("map"), { lambda, name("y") }), name("z")) }),
        "z = map(lambda x: x, y)\n");

    auto classCode = emptyCode("C", {}, 0, 0x42);
    classCode->code = new PycString("RS", 's'); // LOAD_LOCALS, RETURN_VALUE
    // In Python 2 a class body is a function that is called to produce the class namespace, so the
    // class node expects a call here. Both class nodes below share it.
    NodeRef body = call(new ASTFunction(new ASTObject(classCode), {}));
    NodeRef classNode(new ASTClass(body, new ASTTuple({ name("object") }), str("C")));
    EXPECT_EQ(printModule({ store(classNode, name("C")) }), "\nclass C(object):\n    pass\n\n");
    // An empty tuple of bases prints no parentheses at all.
    NodeRef plainClass(new ASTClass(body, new ASTTuple, str("C")));
    EXPECT_EQ(printModule({ store(plainClass, name("C")) }), "\nclass C:\n    pass\n\n");
}

TEST(SourcePrinter, UnsupportedNodesAreMarked)
{
    std::string errors;
    // The expected 27 is the numeric value of NODE_LOCALS, so renumbering the node types changes
    // both texts below.
    std::string text = printModule({ new ASTNode(ASTNode::NODE_LOCALS) }, 2, &errors);
    EXPECT_EQ(text, "<NODE:27>\n");
    EXPECT_EQ(errors, "Unsupported Node type: 27\n");
    EXPECT_FALSE(treeComplete);
}

TEST(SourcePrinter, ExpressionsNestedTooDeeplyAreCutWithOneMessage)
{
    // Three statements whose values nest deeper than any compiler nests:
    // each is cut with "...", and the file is told about once, not once for
    // every place that is cut.
    NodeRef deep = name("a");
    // 1100 levels go 100 past the limit of 1000. The three statements share this one tree, so the
    // depth count has to start afresh for each of them.
    for (int i = 0; i < 1100; ++i)
        deep = un(ASTUnary::UN_NOT, deep);
    std::string errors;
    std::string text = printModule(
        { store(deep, name("x")), store(deep, name("y")), store(deep, name("z")) }, 2, &errors);
    EXPECT_EQ(errors, "Expressions nested deeper than 1000 levels\n");
    size_t cuts = 0;
    // Each search starts one character past the last match, so the loop moves on. The marker
    // follows the last "not" that was still printed, which gives one match per statement.
    for (size_t at = text.find("not ..."); at != std::string::npos;
         at = text.find("not ...", at + 1))
        ++cuts;
    EXPECT_EQ(cuts, 3u) << text.substr(0, 200);
    EXPECT_FALSE(treeComplete);
}

TEST(SourcePrinter, LongLinesWrapWhereTheyMayBreak)
{
    // Thirty names joined by and, and a call with thirty arguments: outside
    // brackets the line breaks after an "and" with a backslash, inside the
    // call's parentheses after a comma; no line passes 79 columns.
    NodeRef chain = name("a00");
    std::vector<NodeRef> arguments = { name("a00") };
    std::string oneLine = "a00";
    for (int i = 1; i < 30; ++i) {
        // Padding makes the names a00 to a29 equally long. The joined condition is then 30 * 3 +
        // 29 * 5 = 235 characters, far too long for one line.
        std::string item = (i < 10 ? "a0" : "a") + std::to_string(i);
        chain = bin(chain, ASTBinary::BIN_LOG_AND, name(item.c_str()));
        arguments.push_back(name(item.c_str()));
        oneLine += " and " + item;
    }
    // A bracket in a name of a damaged file stays in its statement.
    std::string text = printModule(
        { store(num(1), name("b(")), store(chain, name("x")), call(name("f"), arguments) });
    std::string joined = text;
    // Undoes the backslash wraps. The pattern is seven characters long: a space, the backslash,
    // the newline and four spaces. Each pass removes one wrap, so the loop ends.
    for (size_t at; (at = joined.find(" \\\n    ")) != std::string::npos;)
        joined.replace(at, 7, " ");
    // This also fails if the bracket in "b(" still counted as open, because the breaks in this
    // statement would then lack their backslashes and the lines would not join.
    EXPECT_NE(joined.find("x = " + oneLine + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("f(a00, a01, "), std::string::npos) << text;
    EXPECT_NE(text.find(",\n    a"), std::string::npos) << text;
    size_t lineStart = 0;
    // Measures each line without its newline but with any trailing backslash, which counts toward
    // the 79 columns.
    for (size_t end; (end = text.find('\n', lineStart)) != std::string::npos; lineStart = end + 1)
        EXPECT_LE(end - lineStart, 79u) << text.substr(lineStart, end - lineStart);
}

// Source of every statement form above, checked with a real Python 2
// grammar: CPython 2.7 when the machine has it, else lib2to3's grammar.
TEST(SourcePrinter, PrintedSourceParsesAsPythonTwo)
{
    std::string python = findPython("2.7");
    std::string checker;
    // Both checkers only parse and never run the module, so undefined names such as items do not
    // matter. A syntax error raises an exception and gives a nonzero exit status.
    if (!python.empty()) {
        checker = "import sys\ncompile(open(sys.argv[1]).read(), sys.argv[1], 'exec')\n";
    } else {
        // Python 3's own compiler rejects print and exec statements, so the fallback relies on the
        // lib2to3 grammar that still accepts them. That library is gone from later Python 3
        // releases, hence the particular version.
        python = findPython("3.11");
        if (python.empty())
            GTEST_SKIP() << "no Python 2.7 or 3.11 on this machine";
        checker = "import sys, warnings\nwarnings.simplefilter('ignore')\n"
                  "from lib2to3 import pygram, pytree\nfrom lib2to3.pgen2 import driver\n"
                  "d = driver.Driver(pygram.python_grammar, convert=pytree.convert)\n"
                  "d.parse_string(open(sys.argv[1]).read() + '\\n')\n";
    }
    auto code = emptyCode("f", { "a", "b", "args", "kw" }, 2, 0x4F);
    NodeRef function(new ASTFunction(new ASTObject(code), { num(2) }));
    auto loop = block(new ASTIterBlock(ASTBlock::BLK_FOR, 0, name("items")),
        { new ASTPrint(name("a"), nullNode) });
    loop.cast<ASTIterBlock>()->setTarget(new ASTTuple({ name("a"), name("b") }));
    PycHandle<ASTMap> map(new ASTMap);
    map->add(str("k"), num(1));
    auto container = block(new ASTContainerBlock(10, 5),
        { block(new ASTBlock(ASTBlock::BLK_TRY, 0, 1), { call(name("f")) }),
            block(new ASTCondBlock(ASTBlock::BLK_EXCEPT, 0, name("E"), false), {}),
            block(new ASTBlock(ASTBlock::BLK_FINALLY), {}) });
    // Printing everything as one module also covers the joins between statements, such as the
    // print left open in the loop just before the try block.
    std::string text = printModule({
        store(function, name("f")),
        loop,
        container,
        store(map, name("m")),
        store(new ASTConvert(name("a")), name("x")),
        new ASTExec(name("code"), name("g"), name("l")),
        new ASTPrint(name("a"), name("f")),
        new ASTPrint(nullNode, name("f")),
        store(str(std::string("\0a\xe9'\"", 5)), name("s")),
        store(str("caf\xc3\xa9", 'u'), name("u")),
        store(constant(new PycCFloat(1.0)), name("one")),
        store(bin(num(-1), ASTBinary::BIN_POWER, name("b")), name("p")),
        store(new ASTSubscr(name("a"), new ASTTuple({ new ASTSlice(3, num(1), num(2)), num(3) })),
            name("x")),
        new ASTRaise({ name("E"), name("v") }),
    });
    TempDir dir;
    std::string path = dir.write("printed.py", text);
    std::string output;
    // On failure both the parser's message and the printed source are shown, since the position in
    // the message means little without the text.
    EXPECT_EQ(runPython(python, checker, path, output), 0) << output << "\n" << text;
}

} // namespace
