/*
 * Translates the opcode bytes of Python 1.0 to 3.3 into one internal numbering and decodes
 * instructions with it. A base table and a list of per-version changes are expanded on the first
 * lookup into 17 full maps of 256 entries; mapIndex picks the map of a version, mapOpcode looks a
 * byte up in it, and nextInstruction uses that to read one instruction with its operand.
 * opcodeText turns an internal opcode back into a name. Throughout, -1 stands for a version or
 * byte with no opcode.
 */
#include "PycOpcodes.h"

#include "PycCodeFile.h"
#include "PycData.h"

#include <cstdio>

using namespace Pyc;

namespace {

// Indexed by internal opcode, so the order must match the enumeration exactly; a name left out
// would shift all those after it. SET_ADD and LIST_APPEND occur twice because their forms with an
// operand are separate opcodes (SET_ADD_A and LIST_APPEND_A in the change list).
const char* const opcodeNames[OPCODE_COUNT] = { "STOP_CODE", "POP_TOP", "ROT_TWO", "ROT_THREE",
    "DUP_TOP", "DUP_TOP_TWO", "UNARY_POSITIVE", "UNARY_NEGATIVE", "UNARY_NOT", "UNARY_CONVERT",
    "UNARY_CALL", "UNARY_INVERT", "BINARY_POWER", "BINARY_MULTIPLY", "BINARY_DIVIDE",
    "BINARY_MODULO", "BINARY_ADD", "BINARY_SUBTRACT", "BINARY_SUBSCR", "BINARY_CALL", "SLICE_0",
    "SLICE_1", "SLICE_2", "SLICE_3", "STORE_SLICE_0", "STORE_SLICE_1", "STORE_SLICE_2",
    "STORE_SLICE_3", "DELETE_SLICE_0", "DELETE_SLICE_1", "DELETE_SLICE_2", "DELETE_SLICE_3",
    "STORE_SUBSCR", "DELETE_SUBSCR", "BINARY_LSHIFT", "BINARY_RSHIFT", "BINARY_AND", "BINARY_XOR",
    "BINARY_OR", "PRINT_EXPR", "PRINT_ITEM", "PRINT_NEWLINE", "BREAK_LOOP", "RAISE_EXCEPTION",
    "LOAD_LOCALS", "RETURN_VALUE", "LOAD_GLOBALS", "EXEC_STMT", "BUILD_FUNCTION", "POP_BLOCK",
    "END_FINALLY", "BUILD_CLASS", "ROT_FOUR", "NOP", "LIST_APPEND", "BINARY_FLOOR_DIVIDE",
    "BINARY_TRUE_DIVIDE", "INPLACE_FLOOR_DIVIDE", "INPLACE_TRUE_DIVIDE", "STORE_MAP", "INPLACE_ADD",
    "INPLACE_SUBTRACT", "INPLACE_MULTIPLY", "INPLACE_DIVIDE", "INPLACE_MODULO", "INPLACE_POWER",
    "GET_ITER", "PRINT_ITEM_TO", "PRINT_NEWLINE_TO", "INPLACE_LSHIFT", "INPLACE_RSHIFT",
    "INPLACE_AND", "INPLACE_XOR", "INPLACE_OR", "WITH_CLEANUP", "IMPORT_STAR", "YIELD_VALUE",
    "LOAD_BUILD_CLASS", "STORE_LOCALS", "POP_EXCEPT", "SET_ADD", "YIELD_FROM", "STORE_NAME",
    "DELETE_NAME", "UNPACK_TUPLE", "UNPACK_LIST", "UNPACK_ARG", "STORE_ATTR", "DELETE_ATTR",
    "STORE_GLOBAL", "DELETE_GLOBAL", "UNPACK_VARARG", "LOAD_CONST", "LOAD_NAME", "BUILD_TUPLE",
    "BUILD_LIST", "BUILD_MAP", "LOAD_ATTR", "COMPARE_OP", "IMPORT_NAME", "IMPORT_FROM",
    "JUMP_FORWARD", "JUMP_IF_FALSE", "JUMP_IF_TRUE", "JUMP_ABSOLUTE", "FOR_LOOP", "LOAD_LOCAL",
    "LOAD_GLOBAL", "SET_FUNC_ARGS", "SETUP_LOOP", "SETUP_EXCEPT", "SETUP_FINALLY", "RESERVE_FAST",
    "LOAD_FAST", "STORE_FAST", "DELETE_FAST", "SET_LINENO", "RAISE_VARARGS", "CALL_FUNCTION",
    "MAKE_FUNCTION", "BUILD_SLICE", "CALL_FUNCTION_VAR", "CALL_FUNCTION_KW", "CALL_FUNCTION_VAR_KW",
    "UNPACK_SEQUENCE", "FOR_ITER", "DUP_TOPX", "BUILD_SET", "JUMP_IF_FALSE_OR_POP",
    "JUMP_IF_TRUE_OR_POP", "POP_JUMP_IF_FALSE", "POP_JUMP_IF_TRUE", "CONTINUE_LOOP", "MAKE_CLOSURE",
    "LOAD_CLOSURE", "LOAD_DEREF", "STORE_DEREF", "DELETE_DEREF", "EXTENDED_ARG", "SETUP_WITH",
    "SET_ADD", "MAP_ADD", "UNPACK_EX", "LIST_APPEND" };

// raw is the byte in the file, code the internal opcode it stands for.
struct RawEntry {
    int raw;
    int code;
};

// Python 1.0's numbering, which 1.1 and 1.2 keep; every later map is built
// from the one before it by the changes listed below. The shift and bitwise
// operators are as old as the language; the exec statement and its
// LOAD_GLOBALS came with 1.0, default arguments (SET_FUNC_ARGS) with 1.0.2.
const RawEntry map10[] = {
    { 0, STOP_CODE },
    { 1, POP_TOP },
    { 2, ROT_TWO },
    { 3, ROT_THREE },
    { 4, DUP_TOP },
    { 10, UNARY_POSITIVE },
    { 11, UNARY_NEGATIVE },
    { 12, UNARY_NOT },
    { 13, UNARY_CONVERT },
    { 14, UNARY_CALL },
    { 15, UNARY_INVERT },
    { 20, BINARY_MULTIPLY },
    { 21, BINARY_DIVIDE },
    { 22, BINARY_MODULO },
    { 23, BINARY_ADD },
    { 24, BINARY_SUBTRACT },
    { 25, BINARY_SUBSCR },
    { 26, BINARY_CALL },
    { 30, SLICE_0 },
    { 31, SLICE_1 },
    { 32, SLICE_2 },
    { 33, SLICE_3 },
    { 40, STORE_SLICE_0 },
    { 41, STORE_SLICE_1 },
    { 42, STORE_SLICE_2 },
    { 43, STORE_SLICE_3 },
    { 50, DELETE_SLICE_0 },
    { 51, DELETE_SLICE_1 },
    { 52, DELETE_SLICE_2 },
    { 53, DELETE_SLICE_3 },
    { 60, STORE_SUBSCR },
    { 61, DELETE_SUBSCR },
    { 62, BINARY_LSHIFT },
    { 63, BINARY_RSHIFT },
    { 64, BINARY_AND },
    { 65, BINARY_XOR },
    { 66, BINARY_OR },
    { 70, PRINT_EXPR },
    { 71, PRINT_ITEM },
    { 72, PRINT_NEWLINE },
    { 80, BREAK_LOOP },
    { 81, RAISE_EXCEPTION },
    { 82, LOAD_LOCALS },
    { 83, RETURN_VALUE },
    { 84, LOAD_GLOBALS },
    { 85, EXEC_STMT },
    { 86, BUILD_FUNCTION },
    { 87, POP_BLOCK },
    { 88, END_FINALLY },
    { 89, BUILD_CLASS },
    { 90, STORE_NAME },
    { 91, DELETE_NAME },
    { 92, UNPACK_TUPLE },
    { 93, UNPACK_LIST },
    { 94, UNPACK_ARG },
    { 95, STORE_ATTR },
    { 96, DELETE_ATTR },
    { 97, STORE_GLOBAL },
    { 98, DELETE_GLOBAL },
    { 99, UNPACK_VARARG },
    { 100, LOAD_CONST },
    { 101, LOAD_NAME },
    { 102, BUILD_TUPLE },
    { 103, BUILD_LIST },
    { 104, BUILD_MAP },
    { 105, LOAD_ATTR },
    { 106, COMPARE_OP },
    { 107, IMPORT_NAME },
    { 108, IMPORT_FROM },
    { 110, JUMP_FORWARD },
    { 111, JUMP_IF_FALSE },
    { 112, JUMP_IF_TRUE },
    { 113, JUMP_ABSOLUTE },
    { 114, FOR_LOOP },
    { 115, LOAD_LOCAL },
    { 116, LOAD_GLOBAL },
    { 117, SET_FUNC_ARGS },
    { 120, SETUP_LOOP },
    { 121, SETUP_EXCEPT },
    { 122, SETUP_FINALLY },
    { 123, RESERVE_FAST },
    { 124, LOAD_FAST },
    { 125, STORE_FAST },
    { 126, DELETE_FAST },
    { 127, SET_LINENO },
};

// What one version does to the map before it: changed adds or overwrites entries, removed sets
// them to -1.
struct MapChange {
    int major;
    int minor;
    std::initializer_list<RawEntry> changed;
    std::initializer_list<int> removed;
};

// Rows must stay in version order, since each builds on the result of the one above, and its
// position, not its major and minor, decides which map it fills. Byte 143 shows the effect:
// EXTENDED_ARG from 2.0, SETUP_WITH in 2.7, EXTENDED_ARG again in 3.0 and SETUP_WITH from 3.2; in
// 2.7 and 3.2 EXTENDED_ARG sits at 145 and 144 instead.
const MapChange mapChanges[] = {
    // Keyword arguments: calls with counts in the operand, functions made
    // with their defaults, and raise with a traceback.
    { 1, 3, { { 130, RAISE_VARARGS }, { 131, CALL_FUNCTION }, { 132, MAKE_FUNCTION } }, {} },
    // The power operator and extended slices.
    { 1, 4, { { 19, BINARY_POWER }, { 133, BUILD_SLICE } }, { 84 } },
    { 1, 5, {}, { 14, 26, 81, 86, 94, 99, 115, 117, 123 } },
    { 1, 6,
        { { 140, CALL_FUNCTION_VAR }, { 141, CALL_FUNCTION_KW }, { 142, CALL_FUNCTION_VAR_KW } },
        {} },
    { 2, 0,
        { { 5, ROT_FOUR }, { 55, INPLACE_ADD }, { 56, INPLACE_SUBTRACT }, { 57, INPLACE_MULTIPLY },
            { 58, INPLACE_DIVIDE }, { 59, INPLACE_MODULO }, { 67, INPLACE_POWER },
            { 73, PRINT_ITEM_TO }, { 74, PRINT_NEWLINE_TO }, { 75, INPLACE_LSHIFT },
            { 76, INPLACE_RSHIFT }, { 77, INPLACE_AND }, { 78, INPLACE_XOR }, { 79, INPLACE_OR },
            { 84, IMPORT_STAR }, { 92, UNPACK_SEQUENCE }, { 99, DUP_TOPX }, { 143, EXTENDED_ARG } },
        { 93 } },
    { 2, 1,
        { { 119, CONTINUE_LOOP }, { 134, MAKE_CLOSURE }, { 135, LOAD_CLOSURE }, { 136, LOAD_DEREF },
            { 137, STORE_DEREF } },
        {} },
    { 2, 2,
        { { 26, BINARY_FLOOR_DIVIDE }, { 27, BINARY_TRUE_DIVIDE }, { 28, INPLACE_FLOOR_DIVIDE },
            { 29, INPLACE_TRUE_DIVIDE }, { 68, GET_ITER }, { 86, YIELD_VALUE }, { 93, FOR_ITER } },
        {} },
    { 2, 3, {}, { 114, 127 } },
    { 2, 4, { { 9, NOP }, { 18, LIST_APPEND } }, {} },
    { 2, 5, { { 81, WITH_CLEANUP } }, {} },
    { 2, 6, { { 54, STORE_MAP } }, {} },
    { 2, 7,
        { { 94, LIST_APPEND_A }, { 104, BUILD_SET }, { 105, BUILD_MAP }, { 106, LOAD_ATTR },
            { 107, COMPARE_OP }, { 108, IMPORT_NAME }, { 109, IMPORT_FROM },
            { 111, JUMP_IF_FALSE_OR_POP }, { 112, JUMP_IF_TRUE_OR_POP }, { 114, POP_JUMP_IF_FALSE },
            { 115, POP_JUMP_IF_TRUE }, { 143, SETUP_WITH }, { 145, EXTENDED_ARG },
            { 146, SET_ADD_A }, { 147, MAP_ADD } },
        { 18 } },
    { 3, 0,
        { { 17, SET_ADD }, { 18, LIST_APPEND }, { 69, STORE_LOCALS }, { 71, LOAD_BUILD_CLASS },
            { 89, POP_EXCEPT }, { 94, UNPACK_EX }, { 111, JUMP_IF_FALSE }, { 112, JUMP_IF_TRUE },
            { 143, EXTENDED_ARG } },
        { 13, 21, 30, 31, 32, 33, 40, 41, 42, 43, 50, 51, 52, 53, 58, 72, 73, 74, 82, 85, 114, 115,
            145, 146, 147 } },
    // 3.1 brought the new conditional jumps as one change, as 2.7 did: the
    // popping jumps at 114 and 115 and the jumps that pop only when they do
    // not jump at 111 and 112.
    { 3, 1,
        { { 111, JUMP_IF_FALSE_OR_POP }, { 112, JUMP_IF_TRUE_OR_POP }, { 114, POP_JUMP_IF_FALSE },
            { 115, POP_JUMP_IF_TRUE }, { 145, LIST_APPEND_A }, { 146, SET_ADD_A },
            { 147, MAP_ADD } },
        { 17, 18 } },
    { 3, 2,
        { { 5, DUP_TOP_TWO }, { 138, DELETE_DEREF }, { 143, SETUP_WITH }, { 144, EXTENDED_ARG } },
        { 99 } },
    { 3, 3, { { 72, YIELD_FROM } }, { 0 } },
};

// The map of 1.0 plus one for each of the 16 rows of mapChanges. A new row needs this raised and
// mapIndex extended with it.
constexpr int mapCount = 17;

struct VersionMaps {
    short codes[mapCount][256];

    VersionMaps()
    {
        short current[256];
        // Bytes that no table mentions must read as unknown: raw 5, for example, has no opcode
        // until 2.0 gives it ROT_FOUR.
        for (short& code : current)
            code = -1;
        for (const RawEntry& entry : map10)
            current[entry.raw] = short(entry.code);
        store(0, current);
        int index = 1;
        // current is carried from row to row and not reset, so a row lists only differences. Byte
        // 84 is LOAD_GLOBALS at first, -1 from 1.4 and IMPORT_STAR from 2.0.
        for (const MapChange& change : mapChanges) {
            for (const RawEntry& entry : change.changed)
                current[entry.raw] = short(entry.code);
            for (int raw : change.removed)
                current[raw] = -1;
            store(index++, current);
        }
    }

    void store(int index, const short* current)
    {
        for (int raw = 0; raw < 256; ++raw)
            codes[index][raw] = current[raw];
    }
};

// Which map serves a version: 1.0 (also 1.1 and 1.2), 1.3, 1.4, 1.5, 1.6,
// 2.0 to 2.7, 3.0 to 3.3; -1 for any other version.
int mapIndex(int major, int minor)
{
    if (major == 1) {
        switch (minor) {
        case 0:
        case 1:
        case 2:
            return 0;
        case 3:
            return 1;
        case 4:
            return 2;
        case 5:
            return 3;
        case 6:
            return 4;
        default:
            return -1;
        }
    }
    // Maps 0 to 4 belong to 1.x, so 2.0 starts at 5 and 2.7 lands on 12.
    if (major == 2 && minor >= 0 && minor <= 7)
        return 5 + minor;
    // 3.0 follows at 13 and 3.3 takes 16, the last map.
    if (major == 3 && minor >= 0 && minor <= 3)
        return 13 + minor;
    return -1;
}

} // namespace

int mapOpcode(int major, int minor, int raw)
{
    // Built once, on the first call, and only read afterwards; C++ lets a single thread run this
    // initialisation while others wait.
    static const VersionMaps maps;
    // The end of the data can arrive here as a negative byte, which must not become an index.
    if (raw < 0 || raw > 255)
        return -1;
    // Byte 104 in a 2.6 file uses map 11 and gives BUILD_MAP; in a 2.7 file it uses map 12 and
    // gives BUILD_SET.
    int index = mapIndex(major, minor);
    return index < 0 ? -1 : maps.codes[index][raw];
}

// Names come from the constant table. For a number past the table the text is built in one static
// buffer, which the next such call overwrites, so copy the result before asking again.
const char* opcodeText(int opcode)
{
    if (opcode < 0)
        return "<INVALID>";
    if (opcode < OPCODE_COUNT)
        return opcodeNames[opcode];
    // Large enough for any int between angle brackets.
    static char buffer[16];
    std::snprintf(buffer, sizeof buffer, "<%d>", opcode);
    return buffer;
}

// Reads one instruction and moves position by its size: 1 byte bare, 3 with an operand, 6 when an
// EXTENDED_ARG prefix precedes an operand. position is only added to, so the caller must start it
// in step with source.
void nextInstruction(
    PycData& source, const PycCodeFile& file, int& opcode, int& operand, int& position)
{
    opcode = mapOpcode(file.majorVersion, file.minorVersion, source.readByte());
    operand = 0;
    position += 1;
    // The prefix supplies the upper 16 bits for the instruction that follows, which is read here
    // as well, so the caller sees one instruction. A prefix operand of 1 and an operand of 2 give
    // 0x10002, or 65538.
    if (opcode == EXTENDED_ARG) {
        int low = source.readByte() & 0xFF;
        int high = source.readByte() & 0xFF;
        // Unsigned, because a high byte of 0x80 or more reaches the sign bit in this shift.
        operand = int((unsigned(low) | (unsigned(high) << 8)) << 16);
        opcode = mapOpcode(file.majorVersion, file.minorVersion, source.readByte());
        position += 3;
    }
    // The test is on the internal opcode, not the raw byte, so every opcode that takes an operand
    // must be numbered from HAVE_ARGUMENT up. An unknown byte is -1 and consumes no operand.
    if (opcode >= HAVE_ARGUMENT) {
        int low = source.readByte() & 0xFF;
        int high = source.readByte() & 0xFF;
        operand = int(unsigned(operand) | unsigned(low) | (unsigned(high) << 8));
        position += 2;
    }
}
