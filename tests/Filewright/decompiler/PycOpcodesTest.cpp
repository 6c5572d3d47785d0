#include "DecompilerTestSupport.h"

#include "PycBuffer.h"
#include "PycCodeFile.h"
#include "PycOpcodes.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Collects the three results of nextInstruction. The position is the offset just after the
// instruction, so it also tells how many bytes were consumed.
struct Instruction {
    int opcode = 0;
    int operand = 0;
    int position = 0;
};

// Decodes the first instruction in bytes for the given version. The version is set directly on the
// file object, so the input needs no header and holds bytecode alone.
Instruction readOne(int major, int minor, const std::string& bytes)
{
    PycCodeFile file;
    file.majorVersion = int16_t(major);
    file.minorVersion = int16_t(minor);
    PycBuffer source(bytes.data(), int(bytes.size()));
    Instruction result;
    nextInstruction(source, file, result.opcode, result.operand, result.position);
    return result;
}

// Every instruction of CPython 2.7.18, as its own opcode module lists them
// (raw value, name with '+' written as '_').
const std::pair<int, const char*> realOpcodes27[] = {
    { 0, "STOP_CODE" },
    { 1, "POP_TOP" },
    { 2, "ROT_TWO" },
    { 3, "ROT_THREE" },
    { 4, "DUP_TOP" },
    { 5, "ROT_FOUR" },
    { 9, "NOP" },
    { 10, "UNARY_POSITIVE" },
    { 11, "UNARY_NEGATIVE" },
    { 12, "UNARY_NOT" },
    { 13, "UNARY_CONVERT" },
    { 15, "UNARY_INVERT" },
    { 19, "BINARY_POWER" },
    { 20, "BINARY_MULTIPLY" },
    { 21, "BINARY_DIVIDE" },
    { 22, "BINARY_MODULO" },
    { 23, "BINARY_ADD" },
    { 24, "BINARY_SUBTRACT" },
    { 25, "BINARY_SUBSCR" },
    { 26, "BINARY_FLOOR_DIVIDE" },
    { 27, "BINARY_TRUE_DIVIDE" },
    { 28, "INPLACE_FLOOR_DIVIDE" },
    { 29, "INPLACE_TRUE_DIVIDE" },
    { 30, "SLICE_0" },
    { 31, "SLICE_1" },
    { 32, "SLICE_2" },
    { 33, "SLICE_3" },
    { 40, "STORE_SLICE_0" },
    { 41, "STORE_SLICE_1" },
    { 42, "STORE_SLICE_2" },
    { 43, "STORE_SLICE_3" },
    { 50, "DELETE_SLICE_0" },
    { 51, "DELETE_SLICE_1" },
    { 52, "DELETE_SLICE_2" },
    { 53, "DELETE_SLICE_3" },
    { 54, "STORE_MAP" },
    { 55, "INPLACE_ADD" },
    { 56, "INPLACE_SUBTRACT" },
    { 57, "INPLACE_MULTIPLY" },
    { 58, "INPLACE_DIVIDE" },
    { 59, "INPLACE_MODULO" },
    { 60, "STORE_SUBSCR" },
    { 61, "DELETE_SUBSCR" },
    { 62, "BINARY_LSHIFT" },
    { 63, "BINARY_RSHIFT" },
    { 64, "BINARY_AND" },
    { 65, "BINARY_XOR" },
    { 66, "BINARY_OR" },
    { 67, "INPLACE_POWER" },
    { 68, "GET_ITER" },
    { 70, "PRINT_EXPR" },
    { 71, "PRINT_ITEM" },
    { 72, "PRINT_NEWLINE" },
    { 73, "PRINT_ITEM_TO" },
    { 74, "PRINT_NEWLINE_TO" },
    { 75, "INPLACE_LSHIFT" },
    { 76, "INPLACE_RSHIFT" },
    { 77, "INPLACE_AND" },
    { 78, "INPLACE_XOR" },
    { 79, "INPLACE_OR" },
    { 80, "BREAK_LOOP" },
    { 81, "WITH_CLEANUP" },
    { 82, "LOAD_LOCALS" },
    { 83, "RETURN_VALUE" },
    { 84, "IMPORT_STAR" },
    { 85, "EXEC_STMT" },
    { 86, "YIELD_VALUE" },
    { 87, "POP_BLOCK" },
    { 88, "END_FINALLY" },
    { 89, "BUILD_CLASS" },
    { 90, "STORE_NAME" },
    { 91, "DELETE_NAME" },
    { 92, "UNPACK_SEQUENCE" },
    { 93, "FOR_ITER" },
    { 94, "LIST_APPEND" },
    { 95, "STORE_ATTR" },
    { 96, "DELETE_ATTR" },
    { 97, "STORE_GLOBAL" },
    { 98, "DELETE_GLOBAL" },
    { 99, "DUP_TOPX" },
    { 100, "LOAD_CONST" },
    { 101, "LOAD_NAME" },
    { 102, "BUILD_TUPLE" },
    { 103, "BUILD_LIST" },
    { 104, "BUILD_SET" },
    { 105, "BUILD_MAP" },
    { 106, "LOAD_ATTR" },
    { 107, "COMPARE_OP" },
    { 108, "IMPORT_NAME" },
    { 109, "IMPORT_FROM" },
    { 110, "JUMP_FORWARD" },
    { 111, "JUMP_IF_FALSE_OR_POP" },
    { 112, "JUMP_IF_TRUE_OR_POP" },
    { 113, "JUMP_ABSOLUTE" },
    { 114, "POP_JUMP_IF_FALSE" },
    { 115, "POP_JUMP_IF_TRUE" },
    { 116, "LOAD_GLOBAL" },
    { 119, "CONTINUE_LOOP" },
    { 120, "SETUP_LOOP" },
    { 121, "SETUP_EXCEPT" },
    { 122, "SETUP_FINALLY" },
    { 124, "LOAD_FAST" },
    { 125, "STORE_FAST" },
    { 126, "DELETE_FAST" },
    { 130, "RAISE_VARARGS" },
    { 131, "CALL_FUNCTION" },
    { 132, "MAKE_FUNCTION" },
    { 133, "BUILD_SLICE" },
    { 134, "MAKE_CLOSURE" },
    { 135, "LOAD_CLOSURE" },
    { 136, "LOAD_DEREF" },
    { 137, "STORE_DEREF" },
    { 140, "CALL_FUNCTION_VAR" },
    { 141, "CALL_FUNCTION_KW" },
    { 142, "CALL_FUNCTION_VAR_KW" },
    { 143, "SETUP_WITH" },
    { 145, "EXTENDED_ARG" },
    { 146, "SET_ADD" },
    { 147, "MAP_ADD" },
};

// Goes through all 256 raw values, so an entry too many fails just like one that is absent or
// wrong. Comparing texts exercises mapOpcode and opcodeText together, but it cannot tell apart two
// codes that share a text, such as the two for LIST_APPEND.
TEST(Opcodes, TheTwoSevenMapMatchesTheRealInterpreter)
{
    std::map<int, std::string> real(std::begin(realOpcodes27), std::end(realOpcodes27));
    for (int raw = 0; raw < 256; ++raw) {
        int code = mapOpcode(2, 7, raw);
        auto it = real.find(raw);
        if (it == real.end()) {
            // The text in the failure message names the instruction the map wrongly assigned to
            // this value.
            EXPECT_EQ(code, -1) << "raw " << raw << " is " << opcodeText(code);
        } else {
            EXPECT_STREQ(opcodeText(code), it->second.c_str()) << "raw " << raw;
        }
    }
}

TEST(Opcodes, TelltaleRowsOfTheVersionMaps)
{
    // An expected code of -1 means that the version gives the raw value no instruction.
    struct Case {
        int major;
        int minor;
        int raw;
        int code;
    };
    using namespace Pyc;
    // Many rows stand on the two sides of a change, so a table derived from the wrong neighbour is
    // noticed. Raw 104 is BUILD_MAP in 2.6 but BUILD_SET in 2.7, and raw 143 changes from
    // EXTENDED_ARG to SETUP_WITH between the same versions. The last rows cover versions without a
    // map, 2.8 and 3.4, and raw values just outside 0 to 255; these have to give -1.
    const Case cases[] = {
        { 1, 0, 127, SET_LINENO },
        // Shifts, bitwise operators and exec are older than 1.0's magic.
        { 1, 0, 62, BINARY_LSHIFT },
        { 1, 0, 66, BINARY_OR },
        { 1, 0, 85, EXEC_STMT },
        { 1, 2, 64, BINARY_AND },
        { 1, 1, 84, LOAD_GLOBALS },
        { 1, 1, 131, -1 },
        { 1, 3, 84, LOAD_GLOBALS },
        { 1, 3, 131, CALL_FUNCTION },
        { 1, 3, 19, -1 },
        { 1, 4, 84, -1 },
        { 1, 4, 19, BINARY_POWER },
        { 1, 4, 65, BINARY_XOR },
        { 1, 6, 93, UNPACK_LIST },
        { 1, 6, 92, UNPACK_TUPLE },
        { 2, 0, 92, UNPACK_SEQUENCE },
        { 2, 1, 93, -1 },
        { 2, 2, 93, FOR_ITER },
        { 2, 2, 127, SET_LINENO },
        { 2, 3, 127, -1 },
        { 2, 4, 18, LIST_APPEND },
        { 2, 6, 104, BUILD_MAP },
        { 2, 7, 104, BUILD_SET },
        { 2, 7, 105, BUILD_MAP },
        { 2, 6, 143, EXTENDED_ARG },
        { 2, 7, 143, SETUP_WITH },
        { 2, 7, 145, EXTENDED_ARG },
        { 3, 0, 111, JUMP_IF_FALSE },
        { 3, 0, 143, EXTENDED_ARG },
        { 3, 0, 18, LIST_APPEND },
        { 3, 0, 71, LOAD_BUILD_CLASS },
        { 3, 0, 13, -1 },
        // 3.1 brought POP_JUMP_IF_* and JUMP_IF_*_OR_POP together, as 2.7 did.
        { 3, 1, 111, JUMP_IF_FALSE_OR_POP },
        { 3, 1, 112, JUMP_IF_TRUE_OR_POP },
        { 3, 1, 114, POP_JUMP_IF_FALSE },
        { 3, 1, 145, LIST_APPEND_A },
        { 3, 1, 143, EXTENDED_ARG },
        { 3, 2, 5, DUP_TOP_TWO },
        { 3, 2, 99, -1 },
        { 3, 2, 143, SETUP_WITH },
        { 3, 2, 144, EXTENDED_ARG },
        { 3, 2, 0, STOP_CODE },
        { 3, 3, 0, -1 },
        { 3, 3, 72, YIELD_FROM },
        { 2, 8, 1, -1 },
        { 3, 4, 1, -1 },
        { 2, 7, -1, -1 },
        { 2, 7, 256, -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapOpcode(c.major, c.minor, c.raw), c.code)
            << c.major << "." << c.minor << " raw " << c.raw;
}

// Counting finds an extra or lost entry that the selected rows do not touch. Whoever adds or
// removes an opcode has to adjust the count here; the 119 for 2.7 equals the length of the list of
// real opcodes above.
TEST(Opcodes, MapSizesFollowTheVersionHistory)
{
    struct Case {
        int major;
        int minor;
        int entries;
    };
    const Case cases[] = {
        { 1, 0, 85 },
        { 1, 1, 85 },
        { 1, 3, 88 },
        { 1, 4, 89 },
        { 1, 5, 80 },
        { 1, 6, 83 },
        { 2, 0, 99 },
        { 2, 1, 104 },
        { 2, 2, 111 },
        { 2, 3, 109 },
        { 2, 4, 111 },
        { 2, 5, 112 },
        { 2, 6, 113 },
        { 2, 7, 119 },
        { 3, 0, 97 },
        { 3, 1, 100 },
        { 3, 2, 101 },
        { 3, 3, 101 },
    };
    for (const Case& c : cases) {
        int entries = 0;
        // The comparison adds 1 for each mapped value. It has to include zero, because STOP_CODE
        // is code 0 and a valid entry.
        for (int raw = 0; raw < 256; ++raw)
            entries += mapOpcode(c.major, c.minor, raw) >= 0;
        EXPECT_EQ(entries, c.entries) << c.major << "." << c.minor;
    }
}

TEST(Opcodes, NextInstructionReadsOperands)
{
    // The explicit length is needed because the bytes contain a zero, which would otherwise end
    // the string early. The operand is stored low byte first, so 05 00 is 5.
    Instruction load = readOne(2, 7, std::string("\x64\x05\x00", 3));
    EXPECT_EQ(load.opcode, Pyc::LOAD_CONST);
    EXPECT_EQ(load.operand, 5);
    EXPECT_EQ(load.position, 3);

    // An instruction without an operand takes one byte and reports operand 0.
    Instruction pop = readOne(2, 7, std::string("\x01", 1));
    EXPECT_EQ(pop.opcode, Pyc::POP_TOP);
    EXPECT_EQ(pop.operand, 0);
    EXPECT_EQ(pop.position, 1);

    // The prefix 0x91 is EXTENDED_ARG, and its operand 1 supplies the upper 16 bits: 1 << 16 plus
    // 0x0010 is 0x10010. Prefix and jump come back as one instruction, so the position is 6.
    Instruction wide = readOne(2, 7, std::string("\x91\x01\x00\x71\x10\x00", 6));
    EXPECT_EQ(wide.opcode, Pyc::JUMP_ABSOLUTE);
    EXPECT_EQ(wide.operand, 0x10010);
    EXPECT_EQ(wide.position, 6);

    // The bytes 00 90 form 0x9000, which is 36864; read as a signed 16-bit number it would turn
    // negative.
    Instruction unsignedOperand = readOne(2, 6, std::string("\x64\x00\x90", 3));
    EXPECT_EQ(unsignedOperand.operand, 36864);

    // Raw 0x5D, which is 93, has a different meaning in each of these three versions. The first
    // two inputs lack operand bytes, so only their opcode is checked.
    EXPECT_EQ(readOne(1, 6, "\x5D").opcode, Pyc::UNPACK_LIST);
    EXPECT_EQ(readOne(2, 1, "\x5D").opcode, -1);
    EXPECT_EQ(readOne(2, 2, std::string("\x5D\x00\x00", 3)).opcode, Pyc::FOR_ITER);

    // A truncated last instruction reads -1 bytes and stops.
    Instruction truncated = readOne(2, 7, "\x64");
    EXPECT_EQ(truncated.opcode, Pyc::LOAD_CONST);
    // Each absent byte counts as 0xFF, which gives 0xFFFF for the pair.
    EXPECT_EQ(truncated.operand, 0xFFFF);
    // With no bytes at all, even the opcode reads as invalid.
    EXPECT_EQ(readOne(2, 7, "").opcode, -1);
}

TEST(Opcodes, OpcodeTextNamesEveryCode)
{
    EXPECT_STREQ(opcodeText(-1), "<INVALID>");
    EXPECT_STREQ(opcodeText(0), "STOP_CODE");
    // A text does not identify a code: 54 and 143 both print as LIST_APPEND, and 80 and 140 both
    // as SET_ADD.
    EXPECT_STREQ(opcodeText(54), "LIST_APPEND");
    EXPECT_STREQ(opcodeText(143), "LIST_APPEND");
    EXPECT_STREQ(opcodeText(80), "SET_ADD");
    EXPECT_STREQ(opcodeText(140), "SET_ADD");
    // Codes past the named ones print as their number in angle brackets.
    EXPECT_STREQ(opcodeText(144), "<144>");
    EXPECT_STREQ(opcodeText(255), "<255>");
    // The buffer holds any int.
    EXPECT_STREQ(opcodeText(2147483647), "<2147483647>");
    // Catches a code below OPCODE_COUNT whose text was left empty or nearly so.
    for (int code = 0; code < Pyc::OPCODE_COUNT; ++code)
        EXPECT_GT(std::strlen(opcodeText(code)), 2u) << code;
}

} // namespace
