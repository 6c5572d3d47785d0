#ifndef DECOMPILERTESTSUPPORT_H
#define DECOMPILERTESTSUPPORT_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Builds marshalled bytes the way CPython writes them, for hand-made
// fixtures of versions there is no interpreter for on this machine.
// The whole 32-bit magics of Python 1.0 and of 1.1 and 1.2.
const uint32_t kMagic10 = 0x00999902;
const uint32_t kMagic11 = 0x00999903;

class MarshalWriter {
public:
    MarshalWriter& byte(int value);
    MarshalWriter& int16(int value);
    MarshalWriter& int32(int32_t value);
    MarshalWriter& raw(const std::string& bytes);
    MarshalWriter& letter(char type) { return byte(type); }
    // 's', 't' or 'u' followed by an int32 length and the bytes.
    MarshalWriter& string(const std::string& text, char type = 's');
    MarshalWriter& integer(int32_t value) { return letter('i').int32(value); }
    MarshalWriter& tupleOf(int count) { return letter('(').int32(count); }
    MarshalWriter& none() { return letter('N'); }

    // The header of a compiled file of a version: magic, time and, from 3.3
    // on, the source size. A magic above 0xFFFF is written whole (1.0 to
    // 1.2); a smaller one is followed by the bytes 0D 0A.
    static std::string header(uint32_t magic, bool withSize = false);

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The layout of a code object of one version, filled by writeCode.
struct CodeSpec {
    int argCount = 0;
    int kwOnlyArgCount = 0;
    int numLocals = 0;
    int stackSize = 10;
    int flags = 0x40;
    std::string code;
    // Writes the constants tuple (whole object); defaults to (None,).
    std::function<void(MarshalWriter&)> consts;
    std::vector<std::string> names;
    std::vector<std::string> varNames;
    std::vector<std::string> freeVars;
    std::vector<std::string> cellVars;
    std::string fileName = "fixture.py";
    std::string name = "<module>";
    int firstLine = 1;
};

// Writes a 'c' code object with the fields that (major, minor) stores.
void writeCode(MarshalWriter& out, int major, int minor, const CodeSpec& spec);

// Runs a function with the decompiler's output stream pointed at a
// temporary file and returns what was written there.
std::string captureOutput(const std::function<void()>& body);

// Runs a function and returns what it wrote to standard error.
std::string captureStderr(const std::function<void()>& body);

// The folder of the committed fixtures.
std::string fixturePath(const std::string& name);

// The path of an interpreter of this machine for a version ("2.7", "3.11"),
// or an empty string when there is none.
std::string findPython(const std::string& version);

// Runs a Python program with a file argument; returns its exit code and
// fills output with what it printed (standard output and error).
int runPython(const std::string& python, const std::string& program, const std::string& argument,
    std::string& output);

// What decompile-pyc made of a file when it ran with bounds on its time and
// on the size of its output.
struct BoundedRun {
    bool finished = false; // it ended in time, by itself, with an exit code
    int exitCode = -1;
    bool outputCut = false; // it wrote more than the bound allows
    std::string output;
    std::string errors;
};

// Runs the decompile-pyc program at program on a compiled file; it is
// killed after seconds and its output is cut after maxOutput bytes.
BoundedRun runBounded(
    const std::string& program, const std::string& path, size_t maxOutput, int seconds);

// Writes bytecode of one Python version from the decompiler's common opcode
// names, with labels for jumps, for fixtures of versions that have no
// interpreter on this machine.
class Assembler {
public:
    Assembler(int major, int minor)
        : m_major(major)
        , m_minor(minor)
    {
    }

    Assembler& op(int opcode, int operand = 0);
    // A jump to a label; relative or absolute as the opcode is.
    Assembler& jump(int opcode, const std::string& label);
    Assembler& label(const std::string& name);
    // The bytes with every jump resolved.
    std::string bytes() const;

private:
    struct Item {
        int raw;
        int operand;
        std::string label;
        bool relative;
        int offset;
    };
    int raw(int opcode) const;
    int m_major;
    int m_minor;
    std::vector<Item> m_items;
    std::map<std::string, int> m_labels;
    int m_size = 0;
};
#endif
