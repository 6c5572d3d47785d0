#ifndef FILEWRIGHT_PROGRAMPATHS_H
#define FILEWRIGHT_PROGRAMPATHS_H

#include <QString>

/// The folder of Filewright's own program, set once at start-up; relative
/// program paths in the settings are taken against it.
void setApplicationFolder(const QString& folder);
QString applicationFolder();

/// An absolute path unchanged; a relative one taken against the
/// application folder.
QString resolveAgainstAppDir(const QString& path);

/// The user's local application-data folder (where the games keep their
/// per-user data): the XDG data home on this platform. Empty when unknown.
QString localAppDataFolder();
/// The user's Documents folder.
QString documentsFolder();

#endif
