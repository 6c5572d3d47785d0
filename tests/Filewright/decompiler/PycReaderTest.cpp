/*
 * Checks that compiled files are read into the right objects, and that damaged ones are refused
 * with a message. Most tests assemble a file in memory with MarshalWriter or writeCode, pass it
 * through load() or load27(), and look at the version, the root object and the text sent to
 * standard error. Parameterised tests repeat this for the known magics and for the code layouts of
 * several versions. The damage tests feed bad lengths, bad references, deep nesting, truncated
 * files and pseudo-random bytes, and the last test reads a fixture from disk by its path.
 */
#include "DecompilerTestSupport.h"

#include "PycBuffer.h"
#include "PycCComplex.h"
#include "PycCode.h"
#include "PycCodeFile.h"
#include "PycComplex.h"
#include "PycDict.h"
#include "PycInt.h"
#include "PycList.h"
#include "PycLong.h"
#include "PycSet.h"
#include "PycString.h"
#include "PycTuple.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

// What a test can see after a read. The values are copied out because the PycCodeFile is usually a
// local of load() and is gone when the test looks at them; the version stays -1 if no magic was
// recognised.
struct Loaded {
    std::string errors;
    int major = -1;
    int minor = -1;
    bool unicode = false;
    PycHandle<PycObject> root;
};

// Reads a whole compiled file from memory.
Loaded load(const std::string& bytes, PycCodeFile* keep = nullptr)
{
    Loaded result;
    PycCodeFile local;
    // A caller that wants to inspect the file object afterwards, for example its interned strings,
    // passes its own; otherwise a temporary one does.
    PycCodeFile& file = keep ? *keep : local;
    result.errors = captureStderr([&] {
        // The size is handed over explicitly because marshal data is full of zero bytes.
        PycBuffer source(bytes.data(), int(bytes.size()));
        file.readCompiledData(source);
    });
    result.major = file.majorVersion;
    result.minor = file.minorVersion;
    result.unicode = file.unicodeFlag;
    result.root = file.rootCode();
    return result;
}

// A 2.7 file whose root object is the given marshal body.
Loaded load27(const MarshalWriter& body, PycCodeFile* keep = nullptr)
{
    // This header takes eight bytes, so the body starts at offset 8.
    return load(MarshalWriter::header(62211) + body.bytes(), keep);
}

// One known magic with the version and the unicode flag it has to produce.
struct MagicCase {
    uint32_t magic;
    int major;
    int minor;
    bool unicode;
};

class MagicTest : public ::testing::TestWithParam<MagicCase> { };

TEST_P(MagicTest, SetsVersionAndUnicodeFlag)
{
    const MagicCase& c = GetParam();
    // From 3.3 on the header is four bytes longer, which moves the root object from offset 8 to
    // 12.
    bool sized = c.major == 3 && c.minor >= 3;
    // A single N is the smallest complete root. If the header were measured wrongly, the reader
    // would land on another byte or run past the end, and the root would not be None.
    Loaded loaded = load(MarshalWriter::header(c.magic, sized) + "N");
    EXPECT_EQ(loaded.major, c.major);
    EXPECT_EQ(loaded.minor, c.minor);
    EXPECT_EQ(loaded.unicode, c.unicode);
    EXPECT_EQ(loaded.root, noneObject);
    EXPECT_EQ(loaded.errors, "");
}

// From 1.6 to 2.7 each version appears with two neighbouring magics, the higher of which sets the
// unicode flag, such as 62211 and 62212 for 2.7. The 3.x magics set it without such a pair.
INSTANTIATE_TEST_SUITE_P(EveryMagic, MagicTest,
    ::testing::Values(MagicCase { kMagic10, 1, 0, false }, MagicCase { kMagic11, 1, 1, false },
        MagicCase { 11913, 1, 3, false }, MagicCase { 5892, 1, 4, false },
        MagicCase { 20121, 1, 5, false }, MagicCase { 50428, 1, 6, false },
        MagicCase { 50429, 1, 6, true }, MagicCase { 50823, 2, 0, false },
        MagicCase { 50824, 2, 0, true }, MagicCase { 60202, 2, 1, false },
        MagicCase { 60203, 2, 1, true }, MagicCase { 60717, 2, 2, false },
        MagicCase { 60718, 2, 2, true }, MagicCase { 62011, 2, 3, false },
        MagicCase { 62012, 2, 3, true }, MagicCase { 62061, 2, 4, false },
        MagicCase { 62062, 2, 4, true }, MagicCase { 62131, 2, 5, false },
        MagicCase { 62132, 2, 5, true }, MagicCase { 62161, 2, 6, false },
        MagicCase { 62162, 2, 6, true }, MagicCase { 62211, 2, 7, false },
        MagicCase { 62212, 2, 7, true }, MagicCase { 3131, 3, 0, true },
        MagicCase { 3151, 3, 1, true }, MagicCase { 3180, 3, 2, true },
        MagicCase { 3230, 3, 3, true }));

TEST(PycReader, UnknownMagicReadsNothing)
{
    // 3.4's magic, a 2.7 magic without its line-end bytes, and 1.0's magic
    // with line-end bytes in its upper half, which no interpreter wrote.
    for (std::string bytes : { MarshalWriter::header(3310) + "N",
             std::string("\x03\xF3\x00\x00", 4), MarshalWriter::header(0x9902) + "N" }) {
        PycCodeFile file;
        Loaded loaded = load(bytes, &file);
        EXPECT_EQ(loaded.errors, "Bad MAGIC!\n");
        // A refused magic has to leave the version at its unset value, so that a caller can tell
        // that nothing was loaded.
        EXPECT_EQ(loaded.major, -1);
        EXPECT_EQ(loaded.minor, -1);
        EXPECT_FALSE(loaded.root);
    }
}

TEST(PycReader, MissingFileIsReported)
{
    PycCodeFile file;
    // Goes through the path-based entry point, which reports the failure on standard error and
    // returns normally.
    std::string errors = captureStderr([&] { file.readCompiledFile("/nonexistent/x.pyc"); });
    EXPECT_EQ(errors, "Error opening file /nonexistent/x.pyc\n");
    EXPECT_EQ(file.majorVersion, -1);
}

TEST(PycReader, VersionThreeThreeSkipsTheSourceSize)
{
    // The root starts at offset 12; the size field must not be taken for it.
    Loaded loaded = load(MarshalWriter::header(3230, true) + MarshalWriter().integer(5).bytes());
    // The cast gives an empty handle when the root is of another type, so it is asserted before
    // its value is used.
    auto number = loaded.root.cast<PycInt>();
    ASSERT_TRUE(number);
    EXPECT_EQ(number->value, 5);
}

TEST(PycReader, CompareVersionOrdersMajorThenMinor)
{
    PycCodeFile file;
    // Composes the magic as one little-endian 32-bit number: the bytes 0D 0A after it become the
    // upper half, 0x0A0D.
    file.setVersionFromMagic(0x0A0D0000u | 62011u); // 2.3
    EXPECT_EQ(file.compareVersion(2, 3), 0);
    EXPECT_GT(file.compareVersion(2, 2), 0);
    EXPECT_LT(file.compareVersion(2, 4), 0);
    EXPECT_LT(file.compareVersion(3, 0), 0);
    // The minor number 3 is below 6 here, yet 2.3 has to rank above 1.6 because the major number
    // decides first.
    EXPECT_GT(file.compareVersion(1, 6), 0);
}

TEST(PycReader, ReadsScalarLetters)
{
    EXPECT_EQ(load27(MarshalWriter().letter('N')).root, noneObject);
    EXPECT_EQ(load27(MarshalWriter().letter('T')).root, trueObject);
    EXPECT_EQ(load27(MarshalWriter().letter('F')).root, falseObject);
    EXPECT_EQ(load27(MarshalWriter().letter('.')).root, ellipsisObject);
    EXPECT_EQ(load27(MarshalWriter().letter('S')).root, stopIterationObject);
    // The letter 0 stands for no object at all and gives an empty handle, unlike N, which gives
    // the None object.
    EXPECT_FALSE(load27(MarshalWriter().letter('0')).root);

    auto number = load27(MarshalWriter().integer(-42)).root.cast<PycInt>();
    ASSERT_TRUE(number);
    EXPECT_EQ(number->value, -42);

    // The low word comes first, so 0 and 1 mean 1 * 2^32 = 4294967296. The digit count carries the
    // sign: 4 here, and -4 for the negative number below.
    auto wide = load27(MarshalWriter().letter('I').int32(0).int32(1)).root.cast<PycLong>();
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->typeLetter, 'I');
    EXPECT_EQ(wide->digitCount, 4);
    EXPECT_EQ(wide->int64Value(), 4294967296LL);
    // The low word 0xFFFFFFFB under a high word of all ones is -5 in 64-bit two's complement.
    auto negativeWide
        = load27(MarshalWriter().letter('I').int32(-5).int32(-1)).root.cast<PycLong>();
    EXPECT_EQ(negativeWide->digitCount, -4);
    EXPECT_EQ(negativeWide->int64Value(), -5);

    // The text form of a float has a single length byte, not the four bytes that strings use, and
    // keeps its digits as text.
    auto text = load27(MarshalWriter().letter('f').byte(3).raw("1.5")).root.cast<PycFloat>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "1.5");

    // Two texts follow each other, each with its own length byte: first the real part, then the
    // imaginary one.
    auto complex = load27(MarshalWriter().letter('x').byte(1).raw("1").byte(2).raw("-2"))
                       .root.cast<PycComplex>();
    ASSERT_TRUE(complex);
    EXPECT_EQ(complex->text, "1");
    EXPECT_EQ(complex->imagText, "-2");

    // Binary floats are eight bytes of an IEEE double, lowest byte first, so 3F F0 at the far end
    // makes 1.0. The length argument is needed because the literal begins with zeros.
    auto binary = load27(MarshalWriter().letter('g').raw(std::string("\0\0\0\0\0\0\xF0\x3F", 8)))
                      .root.cast<PycCFloat>();
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->value, 1.0);

    // The second double ends in 40 00, which is 2.0 and becomes the imaginary part.
    auto binaryComplex = load27(MarshalWriter()
                                    .letter('y')
                                    .raw(std::string("\0\0\0\0\0\0\xF0\x3F", 8))
                                    .raw(std::string("\0\0\0\0\0\0\x00\x40", 8)))
                             .root.cast<PycCComplex>();
    ASSERT_TRUE(binaryComplex);
    EXPECT_EQ(binaryComplex->value, 1.0);
    EXPECT_EQ(binaryComplex->imagValue, 2.0);
}

TEST(PycReader, ReadsStringsAndInternedReferences)
{
    // The zero byte inside the text shows that the stored length decides where a string ends, for
    // all three letters.
    for (char type : { 's', 'u', 't' }) {
        auto string
            = load27(MarshalWriter().string(std::string("a\0b", 3), type)).root.cast<PycString>();
        ASSERT_TRUE(string) << type;
        EXPECT_EQ(string->typeLetter, type);
        EXPECT_EQ(string->data, std::string("a\0b", 3));
    }
    PycCodeFile file;
    // Only the string with letter t enters the list of interned strings, so reference 0 means
    // "spam" and "eggs" does not count.
    Loaded loaded = load27(
        MarshalWriter().tupleOf(3).string("spam", 't').string("eggs", 's').letter('R').int32(0),
        &file);
    auto tuple = loaded.root.cast<PycTuple>();
    ASSERT_TRUE(tuple);
    ASSERT_EQ(tuple->items.size(), 3u);
    auto copy = tuple->items[2].cast<PycString>();
    ASSERT_TRUE(copy);
    // A reference produces an object of its own that keeps the letter R and takes over the text of
    // the string it points to.
    EXPECT_EQ(copy->typeLetter, 'R');
    EXPECT_EQ(copy->data, "spam");
    EXPECT_NE(copy, tuple->items[0]);
    ASSERT_EQ(file.internedStrings.size(), 1u);
    EXPECT_TRUE(file.internedString(0)->equalsText("spam"));
    // An index past the list gives an empty handle rather than reading out of range.
    EXPECT_FALSE(file.internedString(1));
}

TEST(PycReader, ReadsContainers)
{
    auto list = load27(MarshalWriter().letter('[').int32(2).integer(1).none()).root.cast<PycList>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->itemCount, 2);
    EXPECT_EQ(list->itemAt(1), noneObject);
    // Asking for an item past the end gives an empty handle.
    EXPECT_FALSE(list->itemAt(2));

    // A dict stores no count; the letter 0 in the place of a key ends it.
    auto dict = load27(
        MarshalWriter().letter('{').integer(1).string("one").integer(2).string("two").letter('0'))
                    .root.cast<PycDict>();
    ASSERT_TRUE(dict);
    ASSERT_EQ(dict->keys.size(), 2u);
    ASSERT_EQ(dict->values.size(), 2u);
    EXPECT_TRUE(dict->values[1].cast<PycString>()->equalsText("two"));

    // Three items are announced, but None occurs twice and is kept once, which leaves two.
    auto set
        = load27(MarshalWriter().letter('<').int32(3).none().none().integer(4)).root.cast<PycSet>();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->items.size(), 2u);
    // Both kinds of set use the same class, so the letter is what tells a frozen one from a plain
    // one.
    auto frozen = load27(MarshalWriter().letter('>').int32(1).integer(4)).root.cast<PycSet>();
    ASSERT_TRUE(frozen);
    EXPECT_EQ(frozen->typeLetter, '>');
}

TEST(PycReader, ComparesContents)
{
    PycCodeFile file;
    auto tuples = load27(
        MarshalWriter().tupleOf(2).tupleOf(2).integer(1).string("a").tupleOf(2).integer(1).string(
            "a"),
        &file)
                      .root.cast<PycTuple>();
    ASSERT_TRUE(tuples);
    // The two inner tuples were read separately, so they can only be equal by content.
    EXPECT_TRUE(tuples->items[0]->equals(tuples->items[1]));
    PycHandle<PycObject> one(new PycInt(1));
    // Objects of different types compare as unequal.
    EXPECT_FALSE(tuples->items[0]->equals(one));
    PycHandle<PycObject> interned(new PycString("a", 't'));
    PycHandle<PycObject> plain(new PycString("a", 's'));
    EXPECT_FALSE(interned->equals(plain)); // the letters differ
    // Unlike equals(), sameText() ignores the type letter.
    EXPECT_TRUE(plain.cast<PycString>()->sameText(interned.cast<PycString>()));
}

TEST(PycReader, LongHexText)
{
    struct Case {
        std::vector<int> digits;
        // Its sign is the sign of the number, and its magnitude is the count of digits.
        int count;
        const char* text;
    };
    // Digits hold 15 bits each, lowest first. For { 0, 0, 4 } the value is 4 * 2^30 = 2^32,
    // printed as 0x100000000L, and three digits of 0x7FFF give 2^45 - 1. An empty list is zero.
    const Case cases[] = {
        { { 31 }, 1, "0x1FL" },
        { { 1 }, -1, "-0x1L" },
        { {}, 0, "0x0L" },
        { { 0, 0, 4 }, 3, "0x100000000L" },
        { { 0x7FFF, 0x7FFF, 0x7FFF }, 3, "0x1FFFFFFFFFFFL" },
    };
    for (const Case& c : cases) {
        PycLong number;
        number.digits = c.digits;
        number.digitCount = c.count;
        EXPECT_EQ(number.hexText(), c.text);
    }
    MarshalWriter body;
    // The count -2 announces two digits of a negative number: 0 + 1 * 2^15 is 0x8000.
    body.letter('l').int32(-2).int16(0).int16(1);
    auto read = load27(body).root.cast<PycLong>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->hexText(), "-0x8000L");
}

TEST(PycReader, UnsupportedLetterGivesNullObject)
{
    // The letter a is 0x61, and the message shows it in that form.
    Loaded loaded = load27(MarshalWriter().letter('a'));
    EXPECT_EQ(loaded.errors, "CreateObject: Got unsupported type 0x61\n");
    EXPECT_FALSE(loaded.root);
}

// A version and the magic that selects it; the two have to agree, as one drives the writer and the
// other the reader.
struct LayoutCase {
    int major;
    int minor;
    uint32_t magic;
};

class CodeLayoutTest : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(CodeLayoutTest, ReadsTheFieldsOfTheVersion)
{
    const LayoutCase& c = GetParam();
    // Orders versions by major and then minor number, so 2.0 is at least 1.3 although its minor
    // number is smaller.
    auto atLeast = [&](int major, int minor) {
        return c.major == major ? c.minor >= minor : c.major > major;
    };
    CodeSpec spec;
    // The counts differ from one another, so a field read from its neighbour's place is noticed.
    // They also fit together: 2 positional and 1 keyword-only parameter need the three variable
    // names below.
    spec.argCount = 2;
    spec.kwOnlyArgCount = 1;
    spec.numLocals = 3;
    spec.stackSize = 4;
    spec.flags = 0x43;
    spec.code = "S";
    spec.names = { "n" };
    spec.varNames = { "a", "b", "k" };
    spec.freeVars = { "f" };
    spec.cellVars = { "c" };
    spec.name = "func";
    // Needs more than one byte: 300 is 0x012C, and its low byte alone would read as 44.
    spec.firstLine = 300;
    MarshalWriter body;
    writeCode(body, c.major, c.minor, spec);
    Loaded loaded = load(MarshalWriter::header(c.magic, atLeast(3, 3)) + body.bytes());
    EXPECT_EQ(loaded.errors, "");
    auto code = loaded.root.cast<PycCode>();
    ASSERT_TRUE(code);
    EXPECT_EQ(code->typeLetter, 'c');
    // Here and below, a field that the version does not store has to keep its zero or empty
    // default.
    EXPECT_EQ(code->argCount, atLeast(1, 3) ? 2 : 0);
    EXPECT_EQ(code->kwOnlyArgCount, atLeast(3, 0) ? 1 : 0);
    EXPECT_EQ(code->numLocals, atLeast(1, 3) ? 3 : 0);
    EXPECT_EQ(code->stackSize, atLeast(1, 5) ? 4 : 0);
    EXPECT_EQ(code->flags, atLeast(1, 3) ? 0x43 : 0);
    EXPECT_TRUE(code->codeString()->equalsText("S"));
    EXPECT_EQ(code->constant(0), noneObject);
    EXPECT_TRUE(code->nameEntry(0).cast<PycString>()->equalsText("n"));
    EXPECT_EQ(bool(code->varNames), atLeast(1, 3));
    EXPECT_EQ(bool(code->freeVars), atLeast(2, 1));
    if (atLeast(2, 1)) {
        // Cell names and free names share one index, with the cell names first: 0 is "c", 1 is
        // "f", and 2 is past both lists.
        EXPECT_TRUE(code->cellName(0).cast<PycString>()->equalsText("c"));
        EXPECT_TRUE(code->cellName(1).cast<PycString>()->equalsText("f"));
        EXPECT_FALSE(code->cellName(2));
    }
    EXPECT_TRUE(code->nameString()->equalsText("func"));
    EXPECT_EQ(code->firstLine, atLeast(1, 5) ? 300 : 0);
    EXPECT_EQ(bool(code->lineTable), atLeast(1, 5));
}

// The versions lie around changes of the layout. For example, 2.2 and 2.3 store the same fields,
// but with two and with four bytes per count.
INSTANTIATE_TEST_SUITE_P(Versions, CodeLayoutTest,
    ::testing::Values(LayoutCase { 1, 0, kMagic10 }, LayoutCase { 1, 3, 11913 },
        LayoutCase { 1, 5, 20121 }, LayoutCase { 2, 0, 50823 }, LayoutCase { 2, 2, 60717 },
        LayoutCase { 2, 3, 62011 }, LayoutCase { 2, 7, 62211 }, LayoutCase { 3, 0, 3131 },
        LayoutCase { 3, 3, 3230 }));

TEST(PycReader, NoteGlobalNameDropsAdjacentRepeats)
{
    PycCode code;
    PycHandle<PycObject> x(new PycString("x", 't'));
    PycHandle<PycObject> y(new PycString("y", 't'));
    code.noteGlobalName(x);
    code.noteGlobalName(x);
    code.noteGlobalName(y);
    code.noteGlobalName(x);
    // A name is compared only with the last one noted, so x, x, y, x leaves x, y, x.
    ASSERT_EQ(code.globalNames.size(), 3u);
    EXPECT_EQ(code.globalNames[0], x);
    EXPECT_EQ(code.globalNames[1], y);
    EXPECT_EQ(code.globalNames[2], x);
}

// ---- damaged files: a message and nullObject, never a crash or a huge
// allocation (these run under AddressSanitizer in the sanitizer tree)

TEST(PycReaderDamage, HugeOrNegativeLengthsAreRefused)
{
    // Each body announces a length that is negative or far larger than its data. The count
    // -0x7FFFFFFF - 1 is the smallest 32-bit integer, whose sign cannot be flipped within 32 bits,
    // so a reader that simply negates it would overflow.
    const MarshalWriter bodies[] = {
        MarshalWriter().letter('s').int32(0x7FFFFFFF).raw("abc"),
        MarshalWriter().letter('s').int32(-1).raw("abc"),
        MarshalWriter().tupleOf(0x7FFFFFFF).none(),
        MarshalWriter().tupleOf(-5).none(),
        MarshalWriter().letter('[').int32(1 << 30).none(),
        MarshalWriter().letter('<').int32(-1),
        MarshalWriter().letter('l').int32(-0x7FFFFFFF - 1),
        MarshalWriter().letter('l').int32(1 << 29).int16(1),
    };
    for (const MarshalWriter& body : bodies) {
        Loaded loaded = load27(body);
        EXPECT_FALSE(loaded.root);
        // The wording may differ between the types, so any message is accepted here.
        EXPECT_NE(loaded.errors, "");
    }
}

TEST(PycReaderDamage, BadInternedIndexIsRefused)
{
    // No string has been interned yet, so even index 0 is out of range.
    for (int32_t index : { 0, 1, -1, 0x7FFFFFFF }) {
        Loaded loaded = load27(MarshalWriter().letter('R').int32(index));
        EXPECT_FALSE(loaded.root);
        EXPECT_NE(loaded.errors.find("interned string"), std::string::npos);
    }
    // One 't' string read so far: index 1 is out of range, and the file
    // around the bad entry is not trusted either.
    Loaded loaded = load27(MarshalWriter().tupleOf(2).string("a", 't').letter('R').int32(1));
    EXPECT_FALSE(loaded.root);
}

TEST(PycReaderDamage, CodeWhoseParametersExceedItsNamesIsLeftOut)
{
    // A module whose constants are a function's code and the number 7: the
    // code is refused with its name, the constant after it is still read.
    struct Case {
        int major;
        int argCount;
        int kwOnlyArgCount;
        int flags;
        int names;
        // Whether the function's code has to survive as the first constant of the module.
        bool kept;
    };
    // The positional and keyword-only parameters together must fit the variable names: 1 + 1 fits
    // two names, 1 + 2 does not. The flags 0x4F add the bits 0x04 and 0x08 to 0x43, one name each,
    // so two parameters need four names. In the last row 1 + -1 would fit by its sum, so a
    // negative count has to be refused by itself.
    const Case cases[] = {
        { 2, 2, 0, 0x43, 2, true },
        { 2, 3, 0, 0x43, 2, false },
        { 2, 654245891, 0, 0x43, 2, false },
        { 2, -1, 0, 0x43, 2, false },
        { 2, 2, 0, 0x4F, 3, false }, // *args and **kwargs need two more names
        { 2, 2, 0, 0x4F, 4, true },
        { 3, 1, 1, 0x43, 2, true },
        { 3, 1, 2, 0x43, 2, false },
        { 3, 1, -1, 0x43, 2, false },
    };
    for (const Case& c : cases) {
        CodeSpec function;
        function.argCount = c.argCount;
        function.kwOnlyArgCount = c.kwOnlyArgCount;
        function.flags = c.flags;
        function.name = "f";
        for (int i = 0; i < c.names; ++i)
            function.varNames.push_back(std::string(1, char('a' + i)));
        CodeSpec module;
        // Runs while the module is being written, so the function's code ends up nested in the
        // module's constants.
        module.consts = [&](MarshalWriter& out) {
            // The tuple header is written first, because tupleOf() returns the writer that
            // writeCode goes on with. The version, 3.2 or 2.7, has to be the one that the magic
            // below selects.
            writeCode(out.tupleOf(2), c.major, c.major == 3 ? 2 : 7, function);
            out.integer(7);
        };
        MarshalWriter body;
        writeCode(body, c.major, c.major == 3 ? 2 : 7, module);
        Loaded loaded = load(MarshalWriter::header(c.major == 3 ? 3180 : 62211) + body.bytes());
        auto code = loaded.root.cast<PycCode>();
        ASSERT_TRUE(code) << c.argCount;
        EXPECT_EQ(bool(code->constant(0).cast<PycCode>()), c.kept) << c.argCount;
        // Reading 7 proves that the refused code was consumed to its last byte; otherwise the
        // reader would be out of step here.
        EXPECT_EQ(code->constant(1).cast<PycInt>()->value, 7);
        if (c.kept) {
            EXPECT_EQ(loaded.errors, "");
        } else {
            // Position 0 requires the message to begin with this text, which includes the name of
            // the refused function.
            EXPECT_EQ(loaded.errors.find("readObject: code object f has "), 0u) << loaded.errors;
        }
    }
}

TEST(PycReaderDamage, DeepNestingStopsAtTheLimit)
{
    MarshalWriter body;
    // Each level adds five bytes, a letter and a count of 1, so half a megabyte of input describes
    // 100000 nested tuples. Following them by recursion without a limit could exhaust the stack.
    for (int i = 0; i < 100000; ++i)
        body.tupleOf(1);
    body.none();
    Loaded loaded = load27(body);
    EXPECT_NE(loaded.errors.find("nested deeper than"), std::string::npos);
    EXPECT_FALSE(loaded.root);
}

TEST(PycReaderDamage, EveryTruncationOfARealFileIsReported)
{
    std::string whole = TempDir::read(fixturePath("functions.pyc"));
    // Without this check an empty fixture would make the loop below pass without testing anything.
    ASSERT_GT(whole.size(), 100u);
    for (size_t length = 0; length < whole.size(); ++length) {
        Loaded loaded = load(whole.substr(0, length));
        ASSERT_NE(loaded.errors, "") << length;
        // Up to eight bytes hold nothing beyond the header, so for these lengths only the message
        // is required.
        if (length > 8) {
            EXPECT_FALSE(loaded.root) << length;
        }
    }
    // The uncut file has to load without a message, which shows that the cuts caused the errors
    // above.
    Loaded loaded = load(whole);
    EXPECT_EQ(loaded.errors, "");
    EXPECT_TRUE(loaded.root.cast<PycCode>());
}

TEST(PycReaderDamage, GarbageAfterAValidHeaderNeverCrashes)
{
    // A fixed pseudo-random byte soup after the header of every version.
    uint32_t seed = 12345;
    for (uint16_t magic : { 20121, 62011, 62211, 3131, 3230 }) {
        for (int round = 0; round < 200; ++round) {
            // Only the 3.3 header carries the source size, so that the random bytes begin where
            // the root object is expected.
            std::string bytes = MarshalWriter::header(magic, magic == 3230);
            for (int i = 0; i < 64; ++i) {
                // A linear congruential step on an unsigned number, which wraps without undefined
                // behaviour. The state runs on through all rounds, so they get different bytes,
                // while a new run repeats the same sequence and a failure can be reproduced.
                seed = seed * 1103515245u + 12345u;
                // Mostly marshal letters, so the reader goes deep.
                static const char letters[] = "ciIlfxgysutR([{<>0NTF.S";
                // About one byte in three is arbitrary and the rest are type letters; the - 1
                // leaves out the terminating zero of the array. The shifts skip the lowest bits,
                // which repeat quickly in this kind of generator.
                bytes.push_back((seed >> 16) % 3 == 0
                        ? char(seed >> 8)
                        : letters[(seed >> 16) % (sizeof letters - 1)]);
            }
            // Nothing is asserted, since such input may or may not parse; returning from the read
            // is the whole test. The capture also keeps the messages out of the test log.
            captureStderr([&] {
                PycCodeFile file;
                PycBuffer source(bytes.data(), int(bytes.size()));
                file.readCompiledData(source);
            });
        }
    }
}

// ---- real files written by CPython 2.7

TEST(PycReaderReal, LoadsConstantsOfEveryKind)
{
    PycCodeFile file;
    std::string errors
        = captureStderr([&] { file.readCompiledFile(fixturePath("constants.pyc").c_str()); });
    EXPECT_EQ(errors, "");
    EXPECT_EQ(file.majorVersion, 2);
    EXPECT_EQ(file.minorVersion, 7);
    EXPECT_FALSE(file.unicodeFlag);
    auto code = file.rootCode().cast<PycCode>();
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->nameString()->equalsText("<module>"));
    // Gathers the type letters of the module's direct constants into one string, without entering
    // tuples or nested code. The check below therefore asks only that each kind occurs, not in
    // which order or how often.
    std::string letters;
    for (int i = 0; i < code->constantCount(); ++i)
        letters.push_back(char(objectType(code->constant(i))));
    // int, 64-bit int, long, binary float, binary complex, strings, tuples.
    for (char letter : { 'i', 'I', 'l', 'g', 'y', 's', 'u', '(' })
        EXPECT_NE(letters.find(letter), std::string::npos) << letter << " in " << letters;
}

} // namespace
