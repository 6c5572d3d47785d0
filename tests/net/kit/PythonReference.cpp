/*
 * Runs a Python script as a child process and returns its standard output without the line ends,
 * and converts between bytes and lowercase hexadecimal text.
 */
#include "PythonReference.h"

#include "ToolRun.h"

#include <cstdio>

namespace kit {

std::string pythonReference(const std::vector<std::string>& args)
{
    std::vector<std::string> words = { KV_NETREF_SCRIPT };
    words.insert(words.end(), args.begin(), args.end());
    ToolResult run = runTool(KV_PYTHON3, words);
    if (run.exitCode != 0) {
        fprintf(stderr, "%s %s failed: %s\n", KV_NETREF_SCRIPT, args.empty() ? "" : args[0].c_str(),
            run.err.c_str());
        return std::string();
    }
    std::string answer = run.out;
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
        answer.pop_back();
    return answer;
}

std::string hexDigits(const Bytes& data)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : data) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

Bytes fromHexDigits(const std::string& digits)
{
    Bytes out;
    // Each step takes two digits as one byte. The bound i + 1 < size leaves out an odd last digit,
    // so "0aff0" gives 0a ff. stoul throws on a pair that does not begin as a number.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(uint8_t(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

} // namespace kit
