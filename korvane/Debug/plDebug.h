#ifndef KORVANE_PLDEBUG_H
#define KORVANE_PLDEBUG_H

#include <functional>
#include <string>

class plString;

/// The library's debug log.
///
/// Until Init or InitFile is called nothing is written (tools that never start
/// the log stay quiet). Init without a file writes to standard error; InitFile
/// appends to a file. Each call writes one line: a line end is added when the
/// text does not already end in one. Levels: 1 errors, 2 warnings, 3 and up
/// debug messages; a message is written when the log's level is at least the
/// message's. A capture sink, when set, receives every message whatever the
/// level or whether the log was started (tests use it).
class plDebug {
public:
    enum Level { kNone = 0, kErrors = 1, kWarnings = 2, kDebug = 3, kAll = 4 };
    using Sink = std::function<void(int level, const std::string& line)>;

    static void Init(int level, std::nullptr_t = nullptr);
    static void InitFile(int level, const char* path);
    static void InitFile(int level, const plString& path);
    /// Stops the log: closes its file; later calls write nothing.
    static void Shutdown();

    static void Error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Debug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    /// Sets (or with an empty function clears) the capture sink.
    static void SetCaptureSink(Sink sink);
};

#endif
