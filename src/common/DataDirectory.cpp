/*
 * Hands on Qt's answer, which is empty if no location can be determined.
 */
#include "DataDirectory.h"

#include <QStandardPaths>

QString dataDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::DataLocation);
}
