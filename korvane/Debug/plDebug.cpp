/*
 * Formats printf-style messages and hands each to the capture sink and, if the level allows, to
 * the log file. The three message functions share emit, which works on one process-wide state
 * guarded by its mutex. The Init functions and Shutdown change that state under the same lock,
 * closing an owned file first.
 */
#include "Debug/plDebug.h"

#include "Util/plString.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

struct LogState {
    std::mutex lock;
    int level = plDebug::kNone;
    FILE* file = nullptr; // owned when ownsFile
    bool ownsFile = false;
    plDebug::Sink sink;
};

LogState& state()
{
    static LogState s;
    return s;
}

// The caller must hold the lock. Standard error is only forgotten, not closed, because ownsFile is
// false for it.
void closeFile(LogState& s)
{
    if (s.file && s.ownsFile)
        fclose(s.file);
    s.file = nullptr;
    s.ownsFile = false;
}

void emit(int level, const char* prefix, const char* fmt, va_list args)
{
    // A va_list can be walked only once, so the measuring pass uses a copy and args stays fresh
    // for the second pass.
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length < 0)
        return;
    std::string text(static_cast<size_t>(length), '\0');
    vsnprintf(&text[0], text.size() + 1, fmt, args);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();

    LogState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // The sink runs with the lock held, so it must not call back into plDebug.
    if (s.sink)
        s.sink(level, text);
    if (s.file && s.level >= level) {
        fprintf(s.file, "%s%s\n", prefix, text.c_str());
        fflush(s.file);
    }
}

} // namespace

void plDebug::Init(int level, std::nullptr_t)
{
    LogState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    closeFile(s);
    s.level = level;
    s.file = stderr;
}

void plDebug::InitFile(int level, const char* path)
{
    LogState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    closeFile(s);
    s.level = level;
    // A null path or a failed open leaves no file, so messages then reach only the sink.
    s.file = path ? fopen(path, "a") : nullptr;
    s.ownsFile = s.file != nullptr;
}

void plDebug::InitFile(int level, const plString& path)
{
    InitFile(level, path.c_str());
}

void plDebug::Shutdown()
{
    LogState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    closeFile(s);
    s.level = kNone;
}

void plDebug::SetCaptureSink(Sink sink)
{
    LogState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.sink = std::move(sink);
}

void plDebug::Error(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    emit(kErrors, "ERROR: ", fmt, args);
    va_end(args);
}

void plDebug::Warning(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    emit(kWarnings, "WARNING: ", fmt, args);
    va_end(args);
}

void plDebug::Debug(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    emit(kDebug, "", fmt, args);
    va_end(args);
}
