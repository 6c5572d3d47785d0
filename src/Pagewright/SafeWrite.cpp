#include "SafeWrite.h"

#include "Debug/hsExceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>

void writeFileSafely(const QString& path, const std::function<void(const QString& tempPath)>& write)
{
    const QFileInfo target(path);
    QString tempName;
    {
        QTemporaryFile temp(target.absoluteDir().filePath(
            QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
        temp.setAutoRemove(false);
        if (!temp.open()) {
            throw hsFileException(__FILE__, __LINE__,
                QStringLiteral("Cannot create a file in %1: %2")
                    .arg(target.absolutePath(), temp.errorString())
                    .toStdString());
        }
        tempName = temp.fileName();
    }
    try {
        write(tempName);
    } catch (...) {
        QFile::remove(tempName);
        throw;
    }
    std::error_code error;
    std::filesystem::rename(std::filesystem::u8path(tempName.toStdString()),
        std::filesystem::u8path(target.absoluteFilePath().toStdString()), error);
    if (error) {
        QFile::remove(tempName);
        throw hsFileException(__FILE__, __LINE__,
            QStringLiteral("Cannot replace %1: %2")
                .arg(path, QString::fromStdString(error.message()))
                .toStdString());
    }
}
