#include "DecompilerTestSupport.h"

#include "PycOpcodes.h"
#include "PycOutputFile.h"
#include "TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

MarshalWriter& MarshalWriter::byte(int value)
{
    // Dropping the high bits lets int16 and int32 pass shifted values unmasked.
    m_bytes.push_back(char(value & 0xFF));
    return *this;
}

MarshalWriter& MarshalWriter::int16(int value)
{
    // Low byte first, as marshal stores numbers: 300 is 0x012C and gives 2C 01.
    return byte(value).byte(value >> 8);
}

MarshalWriter& MarshalWriter::int32(int32_t value)
{
    // Shifting an unsigned copy keeps negative values well defined; -2 gives FE FF FF FF.
    uint32_t bits = uint32_t(value);
    return byte(int(bits)).byte(int(bits >> 8)).byte(int(bits >> 16)).byte(int(bits >> 24));
}

MarshalWriter& MarshalWriter::raw(const std::string& bytes)
{
    m_bytes += bytes;
    return *this;
}

MarshalWriter& MarshalWriter::string(const std::string& text, char type)
{
    return letter(type).int32(int32_t(text.size())).raw(text);
}

std::string MarshalWriter::header(uint32_t magic, bool withSize)
{
    MarshalWriter out;
    // A whole magic such as 0x00999902 becomes 02 99 99 00, while 62211 (0xF303) becomes 03 F3 0D
    // 0A. Both forms take four bytes, so the time field starts at offset 4 either way.
    if (magic > 0xFFFF)
        out.int32(int32_t(magic));
    else
        out.int16(int(magic)).byte(0x0D).byte(0x0A);
    out.int32(0);
    if (withSize)
        out.int32(0);
    return out.bytes();
}

namespace {

int compare(int major, int minor, int wantMajor, int wantMinor)
{
    // Only the sign matters to callers: 2.7 against 2.3 gives 4, 1.6 against 2.3 gives -1.
    return major == wantMajor ? minor - wantMinor : major - wantMajor;
}

void writeNames(MarshalWriter& out, const std::vector<std::string>& names, char type)
{
    out.tupleOf(int(names.size()));
    for (const std::string& name : names)
        out.string(name, type);
}

} // namespace

void writeCode(MarshalWriter& out, int major, int minor, const CodeSpec& spec)
{
    // Counts take four bytes from 2.3 on and two before. The wrong width would shift each later
    // field, so the order and width below must match the reader.
    const bool wide = compare(major, minor, 2, 3) >= 0;
    const char nameType = major >= 3 ? 'u' : 's';
    auto count = [&](int value) {
        if (wide)
            out.int32(value);
        else
            out.int16(value);
    };
    out.letter('c');
    if (compare(major, minor, 1, 3) >= 0)
        count(spec.argCount);
    if (major >= 3)
        out.int32(spec.kwOnlyArgCount);
    if (compare(major, minor, 1, 3) >= 0)
        count(spec.numLocals);
    if (compare(major, minor, 1, 5) >= 0)
        count(spec.stackSize);
    if (compare(major, minor, 1, 3) >= 0)
        count(spec.flags);
    out.string(spec.code, 's');
    // The callback has to write exactly one object, because the names tuple follows directly.
    if (spec.consts)
        spec.consts(out);
    else
        out.tupleOf(1).none();
    writeNames(out, spec.names, nameType);
    if (compare(major, minor, 1, 3) >= 0)
        writeNames(out, spec.varNames, nameType);
    if (compare(major, minor, 2, 1) >= 0) {
        writeNames(out, spec.freeVars, nameType);
        writeNames(out, spec.cellVars, nameType);
    }
    out.string(spec.fileName, nameType);
    out.string(spec.name, nameType);
    if (compare(major, minor, 1, 5) >= 0) {
        count(spec.firstLine);
        // The line table is left empty but still has to be present from 1.5 on.
        out.string("", 's');
    }
}

std::string captureOutput(const std::function<void()>& body)
{
    std::FILE* stream = std::tmpfile();
    {
        // The inner block ends the redirect before the stream is read and closed, so the redirect
        // does not outlive its file.
        PycOutputFile redirect(stream);
        body();
    }
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        text.append(buffer, got);
    std::fclose(stream);
    return text;
}

std::string captureStderr(const std::function<void()>& body)
{
    // Text already buffered belongs to the real standard error and must leave before the
    // descriptor is swapped.
    std::fflush(stderr);
    std::FILE* capture = std::tmpfile();
    int saved = dup(fileno(stderr));
    dup2(fileno(capture), fileno(stderr));
    body();
    // Flushing before the descriptor is restored sends the last buffered text to the capture file
    // instead of the real standard error.
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    std::rewind(capture);
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, capture)) > 0)
        text.append(buffer, got);
    std::fclose(capture);
    return text;
}

std::string fixturePath(const std::string& name)
{
    return std::string(DECOMPILER_FIXTURES) + "/" + name;
}

std::string findPython(const std::string& version)
{
    namespace fs = std::filesystem;
    const char* home = std::getenv("HOME");
    if (home) {
        fs::path versions = fs::path(home) / ".pyenv" / "versions";
        std::error_code error;
        if (fs::is_directory(versions, error)) {
            for (const auto& entry : fs::directory_iterator(versions, error)) {
                std::string name = entry.path().filename().string();
                // The added dot keeps "3.1" from matching a folder named 3.11.4, while 3.1.5 still
                // matches.
                if (name.compare(0, version.size() + 1, version + ".") == 0) {
                    fs::path python = entry.path() / "bin" / ("python" + version);
                    if (fs::exists(python, error))
                        return python.string();
                }
            }
        }
    }
    // Without a matching pyenv folder the search path decides; if it has none either, nothing is
    // printed and the result stays empty.
    std::string command = "command -v python" + version + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string found;
    if (pipe) {
        char buffer[512];
        if (std::fgets(buffer, sizeof buffer, pipe))
            found = buffer;
        pclose(pipe);
    }
    while (!found.empty() && (found.back() == '\n' || found.back() == '\r'))
        found.pop_back();
    return found;
}

int runPython(const std::string& python, const std::string& program, const std::string& argument,
    std::string& output)
{
    TempDir dir;
    std::string script = dir.write("check.py", program);
    std::string log = dir.file("log.txt");
    std::string command
        = "'" + python + "' '" + script + "' '" + argument + "' >'" + log + "' 2>&1";
    int status = std::system(command.c_str());
    output = TempDir::read(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

BoundedRun runBounded(
    const std::string& program, const std::string& path, size_t maxOutput, int seconds)
{
    // The program's standard output goes through head, which ends the pipe
    // (and with it the program) once the bound is passed; the exit code is
    // written only when the program ends by itself.
    TempDir dir;
    std::string output = dir.file("output.txt");
    std::string errors = dir.file("errors.txt");
    std::string status = dir.file("status.txt");
    // Inside the inner shell $0 is the program, $1 the path, $2 the error file and $3 the status
    // file. Head lets one byte more than the bound through: with a bound of 100, a file of 101
    // bytes proves that there was too much.
    std::string command = "timeout -s KILL " + std::to_string(seconds)
        + " sh -c '\"$0\" \"$1\" 2>\"$2\"; echo $? >\"$3\"' '" + program + "' '" + path + "' '"
        + errors + "' '" + status + "' | head -c " + std::to_string(maxOutput + 1) + " >'" + output
        + "'";
    std::system(command.c_str());
    BoundedRun run;
    run.output = TempDir::read(output);
    run.errors = TempDir::read(errors);
    run.outputCut = run.output.size() > maxOutput;
    std::string code = TempDir::read(status);
    // Both conditions are needed. A time-out leaves no exit code, but after a broken pipe the
    // inner shell may still write one, such as 141.
    run.finished = !code.empty() && !run.outputCut;
    if (run.finished)
        run.exitCode = std::atoi(code.c_str());
    return run;
}

int Assembler::raw(int opcode) const
{
    // Inverts mapOpcode by trying each raw value; the lowest match wins, and -1 is kept in the
    // item until bytes() throws for it.
    for (int value = 0; value < 256; ++value)
        if (mapOpcode(m_major, m_minor, value) == opcode)
            return value;
    return -1;
}

Assembler& Assembler::op(int opcode, int operand)
{
    m_items.push_back({ raw(opcode), operand, std::string(), false, m_size });
    // This size has to agree with what bytes() emits, or labels would point into the middle of
    // instructions.
    m_size += opcode >= Pyc::HAVE_ARGUMENT ? 3 : 1;
    return *this;
}

Assembler& Assembler::jump(int opcode, const std::string& label)
{
    using namespace Pyc;
    // These opcodes count their operand from the end of the jump instruction; the others hold an
    // offset from the start of the code.
    bool relative = opcode == JUMP_FORWARD || opcode == JUMP_IF_FALSE || opcode == JUMP_IF_TRUE
        || opcode == SETUP_LOOP || opcode == SETUP_EXCEPT || opcode == SETUP_FINALLY
        || opcode == SETUP_WITH || opcode == FOR_ITER || opcode == FOR_LOOP;
    m_items.push_back({ raw(opcode), 0, label, relative, m_size });
    m_size += 3;
    return *this;
}

Assembler& Assembler::label(const std::string& name)
{
    // Marks the offset of the next instruction added; using a name again moves the label.
    m_labels[name] = m_size;
    return *this;
}

std::string Assembler::bytes() const
{
    std::string out;
    for (const Item& item : m_items) {
        if (item.raw < 0)
            throw std::runtime_error("opcode missing from the version's map");
        out.push_back(char(item.raw));
        bool hasOperand = mapOpcode(m_major, m_minor, item.raw) >= Pyc::HAVE_ARGUMENT;
        if (!hasOperand)
            continue;
        int operand = item.operand;
        if (!item.label.empty()) {
            // A label that was never placed makes at() throw std::out_of_range.
            int target = m_labels.at(item.label);
            // A relative jump at offset 6 to a label at 20 stores 20 - (6 + 3) = 11.
            operand = item.relative ? target - (item.offset + 3) : target;
        }
        out.push_back(char(operand & 0xFF));
        out.push_back(char((operand >> 8) & 0xFF));
    }
    return out;
}
