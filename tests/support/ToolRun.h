#ifndef KV_TESTS_TOOLRUN_H
#define KV_TESTS_TOOLRUN_H

#include <string>
#include <vector>

/// What a console tool did: its output streams and exit code (-1 when it
/// died from a signal or could not be started).
struct ToolResult {
    std::string out;
    std::string err;
    int exitCode = -1;
};

/// Runs `program` with `args` in the folder `workDir`, feeding `input` to its
/// standard input (then end of input), and waits for it. A run that takes
/// longer than `timeoutSeconds` is killed and reported with exit code -1.
ToolResult runTool(const std::string& program, const std::vector<std::string>& args,
                   const std::string& workDir = ".", const std::string& input = std::string(),
                   int timeoutSeconds = 60);

#endif
