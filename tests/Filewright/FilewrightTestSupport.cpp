/*
 * Points user-scope settings at a temporary folder and reads or writes small files as whole byte
 * arrays. useTemporarySettings has to run before clearFilewrightSettings, since the clear empties
 * whatever location QSettings resolves to at that moment.
 */
#include "FilewrightTestSupport.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

void useTemporarySettings(const QTemporaryDir& dir)
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

void clearFilewrightSettings()
{
    QSettings("Filewright", "Filewright").clear();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}
