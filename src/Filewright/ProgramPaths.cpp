/*
 * Keeps the application folder in one process-wide string and resolves relative program paths
 * against it; until setApplicationFolder() is called, that string is empty and QDir falls back to
 * the working directory.
 */
#include "ProgramPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString& appFolder()
{
    static QString folder;
    return folder;
}
} // namespace

void setApplicationFolder(const QString& folder)
{
    appFolder() = folder;
}

QString applicationFolder()
{
    return appFolder();
}

QString resolveAgainstAppDir(const QString& path)
{
    return QDir(appFolder()).absoluteFilePath(path);
}

QString localAppDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
