/*
 * Starts console tools as child processes with fork and execv. runTool feeds one pipe and drains
 * two others in a single poll loop until both outputs end or the deadline passes, then collects
 * the exit code. stopToolMidWrite watches the child's open files through /proc instead, freezes
 * the child when writingInto finds one open for writing, and sends the signal there. Both enter
 * the tool through execInFolder in the child.
 */
#include "ToolRun.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// In a child process: runs `program` with `args` in `workDir`; never returns.
[[noreturn]] void execInFolder(
    const std::string& program, const std::vector<std::string>& args, const std::string& workDir)
{
    // _exit ends the forked copy without running the parent's exit handlers or flushing its copied
    // stdio buffers. 127 is also what a shell reports for a command it cannot find.
    if (chdir(workDir.c_str()) != 0)
        _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

} // namespace

ToolResult runTool(const std::string& program, const std::vector<std::string>& args,
    const std::string& workDir, const std::string& input, int timeoutSeconds)
{
    ToolResult result;
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe))
        return result;
    // A tool may exit without reading its input. With the signal ignored, write then returns -1
    // and the loop closes inFd, where the default action would end the test process.
    signal(SIGPIPE, SIG_IGN);

    pid_t child = fork();
    if (child < 0)
        return result;
    if (child == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // The child must drop its own copy of the input pipe's write end, or it would never see
        // the end of its standard input.
        for (int fd : { inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1] })
            close(fd);
        execInFolder(program, args, workDir);
    }
    close(inPipe[0]);
    // While the parent held these write ends, the reads below would never report the end of
    // output.
    close(outPipe[1]);
    close(errPipe[1]);

    size_t written = 0;
    int inFd = inPipe[1];
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    } else {
        // A blocking write of input larger than the pipe's buffer could stall here while the tool
        // waits for its output to be drained.
        fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    int outFd = outPipe[0], errFd = errPipe[0];
    time_t deadline = time(nullptr) + timeoutSeconds;
    bool killed = false;
    while (outFd >= 0 || errFd >= 0) {
        struct pollfd fds[3];
        int n = 0;
        if (outFd >= 0)
            fds[n++] = { outFd, POLLIN, 0 };
        if (errFd >= 0)
            fds[n++] = { errFd, POLLIN, 0 };
        if (inFd >= 0)
            fds[n++] = { inFd, POLLOUT, 0 };
        // Wakes at least every 200 ms, so the deadline is checked even when the tool is silent.
        int ready = poll(fds, n, 200);
        if (time(nullptr) > deadline) {
            kill(child, SIGKILL);
            killed = true;
            break;
        }
        if (ready <= 0)
            continue;
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents)
                continue;
            if (fds[i].fd == inFd) {
                ssize_t w = write(inFd, input.data() + written, input.size() - written);
                if (w > 0)
                    written += size_t(w);
                // Closing the pipe after the last byte is what tells the tool that its input has
                // ended.
                if (w < 0 || written == input.size()) {
                    close(inFd);
                    inFd = -1;
                }
                continue;
            }
            char buffer[65536];
            ssize_t r = read(fds[i].fd, buffer, sizeof(buffer));
            std::string& sink = fds[i].fd == outFd ? result.out : result.err;
            if (r > 0) {
                sink.append(buffer, size_t(r));
            } else {
                // Zero means the last writer has closed the pipe. Setting the descriptor to -1
                // takes it out of the next poll, and the loop ends when both are -1.
                close(fds[i].fd);
                (fds[i].fd == outFd ? outFd : errFd) = -1;
            }
        }
    }
    for (int fd : { inFd, outFd, errFd })
        if (fd >= 0)
            close(fd);
    int status = 0;
    waitpid(child, &status, 0);
    // A killed run or one ended by a signal keeps the default exit code of -1; output read so far
    // stays in the result.
    if (!killed && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

namespace {

// Whether process `pid` has a file below `folder` open for writing, as its
// descriptors under /proc tell.
bool writingInto(pid_t pid, const std::string& folder)
{
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = opendir(fds.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        char target[4096];
        const ssize_t n = readlink((fds + "/" + entry->d_name).c_str(), target, sizeof(target) - 1);
        if (n <= 0)
            continue;
        // readlink does not add a terminator, which is why one byte of the buffer was kept free.
        target[n] = '\0';
        if (strncmp(target, folder.c_str(), folder.size()) != 0)
            continue;
        std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + entry->d_name);
        std::string key;
        unsigned long flags = 0;
        // The kernel prints the flags in octal. For 0100001 the access mode bits are 1, write
        // only, so the file counts. If the descriptor has closed meanwhile, flags stays 0, which
        // reads as read only.
        while (info >> key)
            if (key == "flags:" && (info >> std::oct >> flags))
                break;
        if ((flags & O_ACCMODE) != O_RDONLY) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

StoppedRun stopToolMidWrite(const std::string& program, const std::vector<std::string>& args,
    const std::string& workDir, int sig, int timeoutSeconds)
{
    StoppedRun run;
    char* real = realpath(workDir.c_str(), nullptr);
    if (!real)
        return run;
    // The links under /proc show resolved paths, hence realpath. The final slash keeps
    // /tmp/ab/file from matching the folder /tmp/a.
    const std::string folder = std::string(real) + "/";
    free(real);

    const pid_t child = fork();
    if (child < 0)
        return run;
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execInFolder(program, args, workDir);
    }

    const time_t deadline = time(nullptr) + timeoutSeconds;
    while (time(nullptr) <= deadline) {
        if (waitpid(child, &run.status, WNOHANG) == child)
            return run; // finished before it could be caught
        if (!writingInto(child, folder)) {
            usleep(100);
            continue;
        }
        kill(child, SIGSTOP);
        int status = 0;
        // kill returns before the child has necessarily stopped; WUNTRACED makes waitpid report
        // the stop as well as an exit.
        if (waitpid(child, &status, WUNTRACED) != child)
            return run;
        if (!WIFSTOPPED(status)) {
            run.status = status;
            return run;
        }
        // The file may have been closed between the first look and the stop, so it is checked
        // again now that the child cannot move. If it is closed, the child is resumed and the
        // watch goes on.
        if (writingInto(child, folder)) {
            run.caught = true;
            kill(child, sig);
            // A stopped process does not act on most signals until it continues, so sig is sent
            // first and is already pending when the child wakes.
            kill(child, SIGCONT);
            waitpid(child, &run.status, 0);
            return run;
        }
        kill(child, SIGCONT);
    }
    // Time ran out without a catch: caught stays false and status shows the kill.
    kill(child, SIGKILL);
    waitpid(child, &run.status, 0);
    return run;
}
