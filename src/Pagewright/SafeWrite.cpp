/*
 * Replaces a file by filling a temporary one and renaming it over the target. The order matters:
 * create, write, set permissions, rename, so that the target's name never leads to a half-written
 * file. A failure in creating, writing or renaming ends in an exception.
 */
#include "SafeWrite.h"

#include "Debug/hsExceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>

#include <sys/stat.h>

void writeFileSafely(const QString& path, const std::function<void(const QString& tempPath)>& write)
{
    const QFileInfo target(path);
    QString tempName;
    {
        // The file sits in the target's own directory because a rename cannot cross file systems.
        // For "a.prp" the name starts with ".a.prp." and ends in six generated characters.
        QTemporaryFile temp(target.absoluteDir().filePath(
            QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
        // The file must outlive this object, which closes it at the end of the block so that
        // write() can open it by name. From here on, each failure path has to remove it by hand.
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
    // The temporary file was made private; the result gets the old file's
    // permissions, or those of any new file.
    QFile::Permissions permissions;
    if (target.exists()) {
        permissions = QFile::permissions(target.absoluteFilePath());
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // mode 0644: the owner reads and writes, the others only read.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        const mode_t mode = 0666 & ~mask;
        if (mode & S_IRUSR)
            permissions |= QFile::ReadOwner | QFile::ReadUser;
        if (mode & S_IWUSR)
            permissions |= QFile::WriteOwner | QFile::WriteUser;
        if (mode & S_IRGRP)
            permissions |= QFile::ReadGroup;
        if (mode & S_IWGRP)
            permissions |= QFile::WriteGroup;
        if (mode & S_IROTH)
            permissions |= QFile::ReadOther;
        if (mode & S_IWOTH)
            permissions |= QFile::WriteOther;
    }
    // Done before the rename, so the file already has these permissions when it appears under its
    // final name.
    QFile::setPermissions(tempName, permissions);

    std::error_code error;
    // The overload with an error code reports failure without throwing, which leaves room to
    // remove the temporary file first.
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
