#ifndef FILEWRIGHT_FILEICONS_H
#define FILEWRIGHT_FILEICONS_H

#include <QIcon>
#include <QString>

/// The icon of a file (by its extension or name) or of one of the File
/// Browser's folder markers ("<FOLDER>", "<AGEFOLD>", ...).
QIcon fileIcon(const QString& filename);
/// The resource path behind fileIcon, e.g. ":/img/py.png".
QString fileIconPath(const QString& filename);

/// The text after the last '.', lower-cased; empty without a '.'.
QString fileExtension(const QString& path);
/// The text after the last '/' or '\' (the whole text without one).
QString fileNamePart(const QString& path);

#endif
