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

/// What became of a console tool stopped by a signal in the middle of a write.
struct StoppedRun {
    /// True when the signal reached the tool while it held a file of the
    /// work folder open for writing; false when it was done before that.
    bool caught = false;
    /// Its end as waitpid tells it.
    int status = 0;
};

/// Starts `program` with `args` in `workDir` (its output thrown away), waits
/// until it holds a file of `workDir` open for writing, stops it there and
/// checks that it still does, then sends it `sig`.
StoppedRun stopToolMidWrite(const std::string& program, const std::vector<std::string>& args,
    const std::string& workDir, int sig, int timeoutSeconds = 60);

#endif
