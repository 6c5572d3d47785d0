#ifndef PAGEWRIGHT_SAFEWRITE_H
#define PAGEWRIGHT_SAFEWRITE_H

#include <QString>

#include <functional>

/// Writes a file without risking the one that is there: write() fills a
/// temporary file beside path, which then replaces path in one rename. When
/// write() throws, or the rename fails, the temporary file is removed, the
/// old file stays as it was and the failure is thrown on (as an hsException
/// for the file system's own failures).
void writeFileSafely(
    const QString& path, const std::function<void(const QString& tempPath)>& write);

#endif
