#include "DecompilerTestSupport.h"

#include "ASTBuilder.h"
#include "PycBuffer.h"
#include "PycCode.h"
#include "PycCodeFile.h"
#include "PycOpcodes.h"
#include "SourcePrinter.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace Pyc;

struct Decompiled {
    std::string source;
    std::string errors;
};

Decompiled decompileFile(PycCodeFile& file)
{
    Decompiled result;
    result.errors = captureStderr([&] {
        result.source = captureOutput([&] {
            resetPrinterState();
            decompileCode(file.rootCode().cast<PycCode>(), file);
        });
    });
    return result;
}

Decompiled decompileBytes(const std::string& bytes)
{
    PycCodeFile file;
    PycBuffer source(bytes.data(), int(bytes.size()));
    file.readCompiledData(source);
    return decompileFile(file);
}

// ---- real programs compiled by CPython 2.7

// The programs of fixtures/golden: the statement forms of each file, then
// clauses.py with the cases that the compiler leaves few traces of,
// corpus.py with constructs met in other authors' code, and unoptimised.py,
// whose module code the compiler did not optimise (its line table is too
// long), so that its output compiles to other jumps.
struct GoldenProgram {
    const char* name;
    bool compilesBack;
};
const GoldenProgram kGoldenPrograms[] = { { "statements", true }, { "control", true },
    { "definitions", true }, { "expressions", true }, { "clauses", true }, { "corpus", true },
    { "unoptimised", false } };

class RealProgramTest : public ::testing::TestWithParam<GoldenProgram> { };

TEST_P(RealProgramTest, DecompilesAsExpected)
{
    std::string path = fixturePath(std::string("golden/") + GetParam().name + ".pyc");
    PycCodeFile file;
    file.readCompiledFile(path.c_str());
    ASSERT_EQ(file.majorVersion, 2);
    ASSERT_EQ(file.minorVersion, 7);
    // Decompiled by a program of its own with bounds on its time and output,
    // so that a fault fails the test instead of writing without end.
    std::string expected
        = TempDir::read(fixturePath(std::string("golden/") + GetParam().name + ".expected"));
    BoundedRun run = runBounded(DECOMPILE_PYC, path, 2 * expected.size(), 60);
    ASSERT_TRUE(run.finished) << (run.outputCut ? "output beyond bound" : "still running");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output.find("# WARNING"), std::string::npos);
    EXPECT_EQ(run.output, expected);
}

INSTANTIATE_TEST_SUITE_P(Golden, RealProgramTest, ::testing::ValuesIn(kGoldenPrograms));

TEST(RealPrograms, OutputCompilesBackToTheSameCode)
{
    // Recompiles the decompiled source with CPython 2.7 and compares the
    // code objects, instruction by instruction.
    std::string python = findPython("2.7");
    if (python.empty())
        GTEST_SKIP() << "no Python 2.7 on this machine";
    std::string command = "'" + python + "' '" + std::string(DECOMPILER_MEASURE) + "' '"
        + std::string(DECOMPILE_PYC) + "' --list";
    int programs = 0;
    for (const GoldenProgram& program : kGoldenPrograms) {
        if (!program.compilesBack)
            continue;
        command += " '" + fixturePath(std::string("golden/") + program.name + ".py") + "'";
        ++programs;
    }
    TempDir dir;
    std::string log = dir.file("measure.txt");
    int status = std::system((command + " >'" + log + "' 2>&1").c_str());
    std::string output = TempDir::read(log);
    EXPECT_EQ(status, 0) << output;
    char equal[64];
    std::snprintf(
        equal, sizeof equal, "%-28s %5d of %5d", "code objects equal", programs, programs);
    EXPECT_NE(output.find(equal), std::string::npos) << output;
}

// ---- hostile files

// Reproducers of files that once made the decompiler write without end,
// read outside its instructions, try every split of a test or run out of
// stack (make-regressions.py writes most of them). Each must end by itself within
// seconds with a small output, a message where it says so, and nothing from
// a sanitizer.
struct HostileFile {
    const char* name;
    const char* message;
    size_t maxOutput = 1 << 20;
};
const HostileFile kHostileFiles[] = {
    { "lying-argcount.pyc", "code object f has 654245891 parameters but 2 variable names\n" },
    { "lying-import-level.pyc", "IMPORT_NAME: import level 2000000000 is out of range\n" },
    { "jump-to-first-instruction.pyc", "" },
    { "many-condition-terms.pyc", "" },
    { "deep-conditional-expression.pyc", "Expressions too costly to read\n" },
    { "deep-stack-in-nested-ifs.pyc", "Blocks keep more values than the code can hold\n" },
    // Its source may take 1 MB and 64 times the file's size.
    { "repeated-large-constant.pyc", "Output cut after ", 8 << 20 },
    { "long-unary-chain.pyc", "Expressions nested deeper than 1000 levels\n" },
    { "long-and-chain.pyc", "" },
    // Found by fuzzing: tests measured again at every level of nesting, and
    // a chain of tests tried as an expression again at each of its links.
    { "nested-conditions-scanned-again.pyc", "Expressions too costly to read\n", 8 << 20 },
    { "and-chain-tried-at-every-test.pyc", "Expressions too costly to read\n" },
};

class HostileFileTest : public ::testing::TestWithParam<HostileFile> { };

TEST_P(HostileFileTest, GivesAMessageOrBoundedOutput)
{
    const HostileFile& hostile = GetParam();
    BoundedRun run = runBounded(
        DECOMPILE_PYC, std::string(HOSTILE_FILES) + "/" + hostile.name, hostile.maxOutput, 60);
    ASSERT_TRUE(run.finished) << (run.outputCut ? "output beyond its bound"
                                                : "still running after 60 s");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(hostile.message), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Regressions, HostileFileTest, ::testing::ValuesIn(kHostileFiles),
    [](const ::testing::TestParamInfo<HostileFile>& info) {
        std::string name = info.param.name;
        name = name.substr(0, name.find('.'));
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

TEST(HostileFiles, ALongRealChainIsWrittenWhole)
{
    // The one real program among them: CPython 2.7 compiles a chain of three
    // thousand "and" tests, which is read and written without recursion.
    BoundedRun run = runBounded(
        DECOMPILE_PYC, std::string(HOSTILE_FILES) + "/long-and-chain.pyc", 1 << 20, 60);
    std::string expected = "x = ";
    for (int i = 0; i < 3000; ++i)
        expected += "a and ";
    // The long line wraps after its "and"s; joined again it is the chain.
    std::string joined = run.output;
    for (size_t at; (at = joined.find(" \\\n    ")) != std::string::npos;)
        joined.replace(at, 7, " ");
    EXPECT_EQ(joined, expected + "a\n");
    EXPECT_EQ(run.errors, "");
}

// ---- hand-made files of the other versions

// A module of a version with the given bytecode and tables.
std::string moduleFile(uint32_t magic, int major, int minor, CodeSpec spec)
{
    MarshalWriter out;
    out.raw(MarshalWriter::header(magic, major == 3 && minor >= 3));
    writeCode(out, major, minor, spec);
    return out.bytes();
}

void writeConsts(MarshalWriter& out, const std::vector<std::function<void(MarshalWriter&)>>& items)
{
    out.tupleOf(int(items.size()));
    for (const auto& item : items)
        item(out);
}

auto none = [](MarshalWriter& out) { out.none(); };
auto integer(int value)
{
    return [value](MarshalWriter& out) { out.integer(value); };
}
auto text(const std::string& value, char type = 's')
{
    return [value, type](MarshalWriter& out) { out.string(value, type); };
}

TEST(OtherVersions, OnePointFiveIfElseAndPrint)
{
    Assembler code(1, 5);
    code.op(SET_LINENO, 1)
        .op(LOAD_NAME, 0)
        .jump(JUMP_IF_FALSE, "else")
        .op(POP_TOP)
        .op(SET_LINENO, 2)
        .op(LOAD_CONST, 1)
        .op(PRINT_ITEM)
        .op(PRINT_NEWLINE)
        .jump(JUMP_FORWARD, "end")
        .label("else")
        .op(POP_TOP)
        .op(SET_LINENO, 4)
        .op(LOAD_CONST, 2)
        .op(STORE_NAME, 1)
        .label("end")
        .op(LOAD_CONST, 0)
        .op(RETURN_VALUE);
    CodeSpec spec;
    spec.code = code.bytes();
    spec.consts = [](MarshalWriter& out) { writeConsts(out, { none, text("yes"), integer(2) }); };
    spec.names = { "a", "x" };
    Decompiled result = decompileBytes(moduleFile(20121, 1, 5, spec));
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.source, "if a:\n    print 'yes'\nelse:\n    x = 2\n");
}

TEST(OtherVersions, OnePointZeroForLoopOverASequence)
{
    // The old loop instruction keeps the sequence and a counter on the stack.
    Assembler code(1, 0);
    code.jump(SETUP_LOOP, "after")
        .op(LOAD_NAME, 0)
        .op(LOAD_CONST, 1)
        .label("loop")
        .jump(FOR_LOOP, "done")
        .op(STORE_NAME, 1)
        .op(LOAD_NAME, 1)
        .op(PRINT_ITEM)
        .op(PRINT_NEWLINE)
        .jump(JUMP_ABSOLUTE, "loop")
        .label("done")
        .op(POP_BLOCK)
        .label("after")
        .op(LOAD_CONST, 0)
        .op(RETURN_VALUE);
    CodeSpec spec;
    spec.code = code.bytes();
    spec.consts = [](MarshalWriter& out) { writeConsts(out, { none, integer(0) }); };
    spec.names = { "items", "item" };
    Decompiled result = decompileBytes(moduleFile(kMagic10, 1, 0, spec));
    EXPECT_EQ(result.source, "for item in items:\n    print item\n");
}

TEST(OtherVersions, TwoPointFiveTryExceptWithTarget)
{
    Assembler code(2, 5);
    code.jump(SETUP_EXCEPT, "handler")
        .op(LOAD_NAME, 0)
        .op(CALL_FUNCTION, 0)
        .op(POP_TOP)
        .op(POP_BLOCK)
        .jump(JUMP_FORWARD, "end")
        .label("handler")
        .op(DUP_TOP)
        .op(LOAD_NAME, 1)
        .op(COMPARE_OP, 10)
        .jump(JUMP_IF_FALSE, "next")
        .op(POP_TOP)
        .op(POP_TOP)
        .op(STORE_NAME, 2)
        .op(POP_TOP)
        .op(LOAD_NAME, 2)
        .op(PRINT_ITEM)
        .op(PRINT_NEWLINE)
        .jump(JUMP_FORWARD, "end")
        .label("next")
        .op(POP_TOP)
        .op(END_FINALLY)
        .label("end")
        .op(LOAD_CONST, 0)
        .op(RETURN_VALUE);
    CodeSpec spec;
    spec.code = code.bytes();
    spec.names = { "f", "ValueError", "error" };
    Decompiled result = decompileBytes(moduleFile(62131, 2, 5, spec));
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.source, "\ntry:\n    f()\nexcept ValueError, error:\n    print error\n\n");
}

TEST(OtherVersions, TwoPointTwoWhileLoopAndFunction)
{
    // def double(n): return n * 2
    Assembler body(2, 2);
    body.op(SET_LINENO, 1)
        .op(SET_LINENO, 2)
        .op(LOAD_FAST, 0)
        .op(LOAD_CONST, 1)
        .op(BINARY_MULTIPLY)
        .op(RETURN_VALUE);
    CodeSpec function;
    function.argCount = 1;
    function.numLocals = 1;
    function.flags = 0x3;
    function.code = body.bytes();
    function.consts = [](MarshalWriter& out) { writeConsts(out, { none, integer(2) }); };
    function.varNames = { "n" };
    function.name = "double";

    // while x: x = double(x)
    Assembler code(2, 2);
    code.op(LOAD_CONST, 1)
        .op(MAKE_FUNCTION, 0)
        .op(STORE_NAME, 0)
        .jump(SETUP_LOOP, "after")
        .label("loop")
        .op(LOAD_NAME, 1)
        .jump(JUMP_IF_FALSE, "exit")
        .op(POP_TOP)
        .op(LOAD_NAME, 0)
        .op(LOAD_NAME, 1)
        .op(CALL_FUNCTION, 1)
        .op(STORE_NAME, 1)
        .jump(JUMP_ABSOLUTE, "loop")
        .label("exit")
        .op(POP_TOP)
        .op(POP_BLOCK)
        .label("after")
        .op(LOAD_CONST, 0)
        .op(RETURN_VALUE);
    CodeSpec spec;
    spec.code = code.bytes();
    spec.consts = [function](MarshalWriter& out) {
        out.tupleOf(2).none();
        writeCode(out, 2, 2, function);
    };
    spec.names = { "double", "x" };
    Decompiled result = decompileBytes(moduleFile(60717, 2, 2, spec));
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.source, "\ndef double(n):\n    return n * 2\n\nwhile x:\n    x = double(x)\n");
}

// Empty when the interpreter at python compiles the source, else its
// message and the source.
std::string pythonRejects(const std::string& python, const std::string& source)
{
    TempDir dir;
    std::string output;
    int status
        = runPython(python, "import sys\ncompile(open(sys.argv[1]).read(), sys.argv[1], 'exec')\n",
            dir.write("printed.py", source), output);
    return status == 0 ? std::string() : output + "in:\n" + source;
}

// Python 2 source that CPython 2.7 compiles; the output is empty when it
// does, else the interpreter's message (skipped without an interpreter).
std::string pythonTwoRejects(const std::string& source)
{
    std::string python = findPython("2.7");
    return python.empty() ? std::string() : pythonRejects(python, source);
}

// def f(a, (b, (c, d)) = (1, (2, 3)), *rest): return a + b
// g = lambda (r, g): r
// as the compilers of 1.5 to 2.2 wrote them: the hidden names are numbered by
// their place in the parameter list, the line number comes first, and 1.x
// unpacks with UNPACK_TUPLE where 2.x has UNPACK_SEQUENCE.
std::string tupleParameterModule(uint32_t magic, int major, int minor)
{
    const int unpack = major == 1 ? UNPACK_TUPLE : UNPACK_SEQUENCE;
    Assembler body(major, minor);
    body.op(SET_LINENO, 1)
        .op(LOAD_FAST, 1)
        .op(unpack, 2)
        .op(STORE_FAST, 3)
        .op(unpack, 2)
        .op(STORE_FAST, 4)
        .op(STORE_FAST, 5)
        .op(SET_LINENO, 2)
        .op(LOAD_FAST, 0)
        .op(LOAD_FAST, 3)
        .op(BINARY_ADD)
        .op(RETURN_VALUE)
        .op(LOAD_CONST, 0)
        .op(RETURN_VALUE);
    CodeSpec function;
    function.argCount = 2;
    function.numLocals = 6;
    function.flags = 0x7;
    function.code = body.bytes();
    function.varNames = { "a", ".2", "rest", "b", "c", "d" };
    function.name = "f";

    Assembler lambdaBody(major, minor);
    lambdaBody.op(LOAD_FAST, 0)
        .op(unpack, 2)
        .op(STORE_FAST, 1)
        .op(STORE_FAST, 2)
        .op(LOAD_FAST, 1)
        .op(RETURN_VALUE);
    CodeSpec lambda;
    lambda.argCount = 1;
    lambda.numLocals = 3;
    lambda.flags = 0x3;
    lambda.code = lambdaBody.bytes();
    lambda.varNames = { ".0", "r", "g" };
    lambda.name = "<lambda>";

    Assembler code(major, minor);
    code.op(SET_LINENO, 1)
        .op(LOAD_CONST, 1)
        .op(LOAD_CONST, 2)
        .op(LOAD_CONST, 3)
        .op(BUILD_TUPLE, 2)
        .op(BUILD_TUPLE, 2)
        .op(LOAD_CONST, 4)
        .op(MAKE_FUNCTION, 1)
        .op(STORE_NAME, 0)
        .op(SET_LINENO, 4)
        .op(LOAD_CONST, 5)
        .op(MAKE_FUNCTION, 0)
        .op(STORE_NAME, 1)
        .op(LOAD_CONST, 0)
        .op(RETURN_VALUE);
    CodeSpec spec;
    spec.code = code.bytes();
    spec.consts = [=](MarshalWriter& out) {
        out.tupleOf(6).none().integer(1).integer(2).integer(3);
        writeCode(out, major, minor, function);
        writeCode(out, major, minor, lambda);
    };
    spec.names = { "f", "g" };
    return moduleFile(magic, major, minor, spec);
}

struct VersionCase {
    uint32_t magic;
    int major;
    int minor;
};

class TupleParameterTest : public ::testing::TestWithParam<VersionCase> { };

TEST_P(TupleParameterTest, AreWrittenAsTuplesInTheHeader)
{
    const VersionCase& version = GetParam();
    Decompiled result
        = decompileBytes(tupleParameterModule(version.magic, version.major, version.minor));
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.source,
        "\ndef f(a, (b, (c, d)) = (1, (2, 3)), *rest):\n    return a + b\n\n"
        "\ng = lambda (r, g): r\n");
    EXPECT_EQ(pythonTwoRejects(result.source), "");
}

INSTANTIATE_TEST_SUITE_P(Versions, TupleParameterTest,
    ::testing::Values(VersionCase { 20121, 1, 5 }, VersionCase { 50428, 1, 6 },
        VersionCase { 60202, 2, 1 }, VersionCase { 60717, 2, 2 }));

// A module of Python 1.0, whose functions unpack their arguments themselves:
//
//     def f(a, (b, c)):
//         return a << b | c & ~a ^ b >> 1
//     g = lambda x, *rest: rest
//     if f(1, (2, 3)): raise ValueError, f(0)
//     exec 'x = 1'
//
// The fast locals are the slots of the dictionary that RESERVE_FAST names,
// which differ from the names' order.
std::string onePointZeroModule()
{
    auto slots = [](const std::vector<std::string>& names) {
        return [names](MarshalWriter& out) {
            out.letter('{');
            for (size_t i = 0; i < names.size(); ++i)
                out.string(names[i]).integer(int32_t(i));
            out.letter('0');
        };
    };
    Assembler body(1, 0);
    body.op(RESERVE_FAST, 1)
        .op(SET_LINENO, 1)
        .op(UNPACK_ARG, 2)
        .op(STORE_FAST, 0)
        .op(UNPACK_TUPLE, 2)
        .op(STORE_FAST, 1)
        .op(STORE_FAST, 2)
        .op(SET_LINENO, 2)
        .op(LOAD_FAST, 0)
        .op(LOAD_FAST, 1)
        .op(BINARY_LSHIFT)
        .op(LOAD_FAST, 2)
        .op(LOAD_FAST, 0)
        .op(UNARY_INVERT)
        .op(BINARY_AND)
        .op(LOAD_FAST, 1)
        .op(LOAD_CONST, 2)
        .op(BINARY_RSHIFT)
        .op(BINARY_XOR)
        .op(BINARY_OR)
        .op(RETURN_VALUE)
        .op(LOAD_CONST, 0)
        .op(RETURN_VALUE);
    CodeSpec function;
    function.code = body.bytes();
    // The names in the order of their first use; the slots in the order of
    // their first store.
    function.names = { "b", "c", "a" };
    function.consts = [=](MarshalWriter& out) {
        out.tupleOf(3).none();
        slots({ "a", "b", "c" })(out);
        out.integer(1);
    };
    function.name = "f";

    Assembler lambdaBody(1, 0);
    lambdaBody.op(RESERVE_FAST, 1)
        .op(UNPACK_VARARG, 1)
        .op(STORE_FAST, 0)
        .op(STORE_FAST, 1)
        .op(LOAD_FAST, 1)
        .op(RETURN_VALUE);
    CodeSpec lambda;
    lambda.code = lambdaBody.bytes();
    lambda.names = { "x", "rest" };
    lambda.consts = [=](MarshalWriter& out) {
        out.tupleOf(2).none();
        slots({ "x", "rest" })(out);
    };
    lambda.name = "<lambda>";

    Assembler code(1, 0);
    code.op(SET_LINENO, 1)
        .op(LOAD_CONST, 1)
        .op(BUILD_FUNCTION)
        .op(STORE_NAME, 0)
        .op(SET_LINENO, 3)
        .op(LOAD_CONST, 2)
        .op(BUILD_FUNCTION)
        .op(STORE_NAME, 1)
        .op(SET_LINENO, 4)
        .op(LOAD_NAME, 0)
        .op(LOAD_CONST, 3)
        .op(LOAD_CONST, 4)
        .op(LOAD_CONST, 5)
        .op(BUILD_TUPLE, 2)
        .op(BUILD_TUPLE, 2)
        .op(BINARY_CALL)
        .jump(JUMP_IF_FALSE, "else")
        .op(POP_TOP)
        .op(LOAD_NAME, 2)
        .op(LOAD_NAME, 0)
        .op(LOAD_CONST, 6)
        .op(BINARY_CALL)
        .op(RAISE_EXCEPTION)
        .jump(JUMP_FORWARD, "end")
        .label("else")
        .op(POP_TOP)
        .label("end")
        .op(SET_LINENO, 5)
        .op(LOAD_CONST, 7)
        .op(LOAD_GLOBALS)
        .op(LOAD_LOCALS)
        .op(EXEC_STMT)
        .op(LOAD_CONST, 0)
        .op(RETURN_VALUE);
    CodeSpec spec;
    spec.code = code.bytes();
    spec.consts = [=](MarshalWriter& out) {
        out.tupleOf(8).none();
        writeCode(out, 1, 0, function);
        writeCode(out, 1, 0, lambda);
        out.integer(1).integer(2).integer(3).integer(0).string("x = 1");
    };
    spec.names = { "f", "g", "ValueError" };
    return moduleFile(kMagic10, 1, 0, spec);
}

TEST(OtherVersions, OnePointZeroFunctionsUnpackTheirArguments)
{
    std::string bytes = onePointZeroModule();
    ASSERT_EQ(bytes.substr(0, 4), std::string("\x02\x99\x99\x00", 4));
    Decompiled result = decompileBytes(bytes);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.source,
        "\ndef f(a, (b, c)):\n    return a << b | c & ~a ^ b >> 1\n\n"
        "\ng = lambda x, *rest: rest\n"
        "if f(1, (2, 3)):\n    raise ValueError, f(0)\n"
        "exec 'x = 1'\n");
    EXPECT_EQ(pythonTwoRejects(result.source), "");
}

TEST(OtherVersions, OnePointOneDefaultsComeFromSetFuncArgs)
{
    // def g(a, b=1): return b, with the defaults tuple set on the function.
    Assembler body(1, 1);
    body.op(RESERVE_FAST, 1)
        .op(UNPACK_ARG, 2)
        .op(STORE_FAST, 0)
        .op(STORE_FAST, 1)
        .op(LOAD_FAST, 1)
        .op(RETURN_VALUE);
    CodeSpec function;
    function.code = body.bytes();
    function.names = { "a", "b" };
    function.consts = [](MarshalWriter& out) {
        out.tupleOf(2).none().letter('{').string("a").integer(0).string("b").integer(1).letter('0');
    };
    function.name = "g";
    Assembler code(1, 1);
    code.op(LOAD_CONST, 1)
        .op(BUILD_TUPLE, 1)
        .op(LOAD_CONST, 2)
        .op(BUILD_FUNCTION)
        .op(SET_FUNC_ARGS, 2)
        .op(STORE_NAME, 0)
        .op(LOAD_CONST, 0)
        .op(RETURN_VALUE);
    CodeSpec spec;
    spec.code = code.bytes();
    spec.consts = [=](MarshalWriter& out) {
        out.tupleOf(3).none().integer(1);
        writeCode(out, 1, 1, function);
    };
    spec.names = { "g" };
    Decompiled result = decompileBytes(moduleFile(kMagic11, 1, 1, spec));
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.source, "\ndef g(a, b = 1):\n    return b\n\n");
}

// The 3.x module: def f(a, *, b=1): return a + b / x = [i for i in range(3)]
std::string threeXModule(int minor)
{
    const uint16_t magics[] = { 3131, 3151, 3180, 3230 };
    Assembler body(3, minor);
    body.op(LOAD_FAST, 0).op(LOAD_FAST, 1).op(BINARY_ADD).op(RETURN_VALUE);
    CodeSpec function;
    function.argCount = 1;
    function.kwOnlyArgCount = 1;
    function.numLocals = 2;
    function.flags = 0x43;
    function.code = body.bytes();
    function.varNames = { "a", "b" };
    function.name = "f";

    Assembler loop(3, minor);
    int append = minor >= 1 ? LIST_APPEND_A : LIST_APPEND;
    loop.op(BUILD_LIST, 0)
        .op(LOAD_FAST, 0)
        .label("loop")
        .jump(FOR_ITER, "done")
        .op(STORE_FAST, 1)
        .op(LOAD_FAST, 1);
    if (append == LIST_APPEND_A)
        loop.op(LIST_APPEND_A, 2);
    else
        loop.op(LIST_APPEND);
    loop.jump(JUMP_ABSOLUTE, "loop").label("done").op(RETURN_VALUE);
    CodeSpec comprehension;
    comprehension.argCount = 1;
    comprehension.numLocals = 2;
    comprehension.flags = 0x43;
    comprehension.code = loop.bytes();
    comprehension.varNames = { ".0", "i" };
    comprehension.name = "<listcomp>";

    Assembler code(3, minor);
    code.op(LOAD_CONST, 1).op(LOAD_CONST, 2).op(LOAD_CONST, 3);
    if (minor >= 3)
        code.op(LOAD_CONST, 5);
    code.op(MAKE_FUNCTION, 0x100).op(STORE_NAME, 0).op(LOAD_CONST, 4);
    if (minor >= 3)
        code.op(LOAD_CONST, 6);
    code.op(MAKE_FUNCTION, 0)
        .op(LOAD_NAME, 1)
        .op(LOAD_CONST, 7)
        .op(CALL_FUNCTION, 1)
        .op(GET_ITER)
        .op(CALL_FUNCTION, 1)
        .op(STORE_NAME, 2)
        .op(LOAD_CONST, 0)
        .op(RETURN_VALUE);
    CodeSpec spec;
    spec.code = code.bytes();
    spec.consts = [=](MarshalWriter& out) {
        out.tupleOf(8).none().string("b", 'u').integer(1);
        writeCode(out, 3, minor, function);
        writeCode(out, 3, minor, comprehension);
        out.string("f", 'u').string("<listcomp>", 'u').integer(3);
    };
    spec.names = { "f", "range", "x" };
    return moduleFile(magics[minor], 3, minor, spec);
}

class ThreeXTest : public ::testing::TestWithParam<int> { };

TEST_P(ThreeXTest, KeywordOnlyArgumentsAndComprehensionCode)
{
    Decompiled result = decompileBytes(threeXModule(GetParam()));
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(
        result.source, "\ndef f(a, *, b = 1):\n    return a + b\n\nx = [ i for i in range(3) ]\n");

    // The output is valid 3.x source.
    std::string python = findPython("3.11");
    if (python.empty())
        GTEST_SKIP() << "no Python 3.11 on this machine";
    EXPECT_EQ(pythonRejects(python, result.source), "");
}

INSTANTIATE_TEST_SUITE_P(Versions, ThreeXTest, ::testing::Values(0, 1, 2, 3));

TEST(OtherVersions, ThreeXClassStopsAtLoadBuildClass)
{
    Assembler code(3, 2);
    code.op(LOAD_CONST, 1)
        .op(STORE_NAME, 0)
        .op(LOAD_BUILD_CLASS)
        .op(LOAD_CONST, 0)
        .op(RETURN_VALUE);
    CodeSpec spec;
    spec.code = code.bytes();
    spec.consts = [](MarshalWriter& out) { writeConsts(out, { none, integer(5) }); };
    spec.names = { "x" };
    Decompiled result = decompileBytes(moduleFile(3180, 3, 2, spec));
    EXPECT_EQ(result.errors, "Unsupported opcode: LOAD_BUILD_CLASS\n");
    EXPECT_EQ(result.source, "x = 5\n# WARNING: Codeloom incomplete\n");
}

// ---- the driver's failure paths

TEST(DecompileCode, UnsupportedOpcodeInALoopKeepsTheLoopBody)
{
    Assembler code(2, 7);
    code.jump(SETUP_LOOP, "after")
        .label("loop")
        .op(LOAD_NAME, 0)
        .jump(POP_JUMP_IF_FALSE, "exit")
        .op(LOAD_CONST, 1)
        .op(STORE_NAME, 1)
        .op(BUILD_SET, 0)
        .op(STORE_NAME, 1)
        .jump(JUMP_ABSOLUTE, "loop")
        .label("exit")
        .op(POP_BLOCK)
        .label("after")
        .op(LOAD_CONST, 0)
        .op(RETURN_VALUE);
    CodeSpec spec;
    spec.code = code.bytes();
    spec.code[15] = char(0x99); // replace BUILD_SET with a byte that 2.7 does not name
    spec.consts = [](MarshalWriter& out) { writeConsts(out, { none, integer(1) }); };
    spec.names = { "x", "y" };
    Decompiled result = decompileBytes(moduleFile(62211, 2, 7, spec));
    EXPECT_EQ(result.errors, "Unsupported opcode: <255>\n");
    EXPECT_EQ(result.source, "y = 1\n# WARNING: Codeloom incomplete\n");
}

TEST(DecompileCode, CodeEndingInsideABlockWarns)
{
    // The test jumps past the end of the code, which stops inside the if.
    Assembler code(2, 7);
    code.op(LOAD_NAME, 0).op(POP_JUMP_IF_FALSE, 100).op(LOAD_CONST, 0).op(STORE_NAME, 1);
    CodeSpec spec;
    spec.code = code.bytes();
    spec.consts = [](MarshalWriter& out) { writeConsts(out, { integer(1) }); };
    spec.names = { "a", "b" };
    Decompiled result = decompileBytes(moduleFile(62211, 2, 7, spec));
    EXPECT_NE(result.errors.find("Warning: block stack is not empty!\n"), std::string::npos);
    EXPECT_EQ(result.source, "if a:\n    b = 1\n# WARNING: Codeloom incomplete\n");
}

// x = v if c else v if c else ... nested depth deep, over values constants
// left on the stack, followed by padding pairs of instructions that only make
// the code longer (and with it the work allowed for its expressions).
std::string nestedConditionalModule(int depth, int values, int padding)
{
    Assembler code(2, 7);
    for (int i = 0; i < values; ++i)
        code.op(LOAD_CONST, 0);
    for (int level = 0; level < depth; ++level) {
        const std::string otherwise = "else" + std::to_string(level);
        code.op(LOAD_NAME, 0)
            .jump(POP_JUMP_IF_FALSE, otherwise)
            .op(LOAD_NAME, 1)
            .jump(JUMP_FORWARD, "end")
            .label(otherwise);
    }
    code.op(LOAD_NAME, 1).label("end").op(STORE_NAME, 2);
    for (int i = 0; i < padding; ++i)
        code.op(LOAD_NAME, 0).op(POP_TOP);
    code.op(LOAD_CONST, 0).op(RETURN_VALUE);
    CodeSpec spec;
    spec.code = code.bytes();
    spec.stackSize = values + 4;
    spec.names = { "c", "v", "x" };
    return moduleFile(62211, 2, 7, spec);
}

TEST(DecompileCode, ExpressionsNestedPastTheirBoundsAreGivenUp)
{
    // Past a depth of nesting, or of nesting times the values that every
    // level copies, the rest is read without expressions with jumps.
    struct Case {
        int depth;
        int values;
        int padding;
        const char* message;
    };
    const Case cases[] = {
        { 1100, 0, 60000, "Expressions nested deeper than 1000 levels\n" },
        { 340, 12000, 0, "Expressions nested 334 levels over 12000 values\n" },
    };
    for (const Case& c : cases) {
        Decompiled result = decompileBytes(nestedConditionalModule(c.depth, c.values, c.padding));
        EXPECT_EQ(result.errors, c.message) << c.depth;
        // Given up while reading, not cut by the printer ("...").
        EXPECT_EQ(result.source.find("..."), std::string::npos) << c.depth;
        const std::string warning = "# WARNING: Codeloom incomplete\n";
        ASSERT_GE(result.source.size(), warning.size()) << c.depth;
        EXPECT_EQ(result.source.substr(result.source.size() - warning.size()), warning) << c.depth;
    }
}

TEST(DecompileCode, OnlyTheImplicitReturnPrintsPass)
{
    Assembler code(2, 7);
    code.op(LOAD_CONST, 0).op(RETURN_VALUE);
    CodeSpec spec;
    spec.code = code.bytes();
    Decompiled result = decompileBytes(moduleFile(62211, 2, 7, spec));
    EXPECT_EQ(result.source, "pass\n");
}

TEST(DecompileCode, DefinitionHeadersDoNotLeakIntoTheNextCodeObject)
{
    // A def whose body declares no global, then a class body that does: the
    // class body's global line is its own, not the def's.
    PycCodeFile file;
    file.readCompiledFile(fixturePath("golden/definitions.pyc").c_str());
    std::string first = decompileFile(file).source;
    std::string second = decompileFile(file).source;
    EXPECT_EQ(first, second);
    EXPECT_FALSE(defHeaderPending);
}

} // namespace
