#ifndef KV_COMMON_STRINGCONVERT_H
#define KV_COMMON_STRINGCONVERT_H

#include "Util/plString.h"

#include <QString>

/// Korvane strings are UTF-8; these convert to and from Qt's strings.
QString toQString(const plString& text);
/// The text's UTF-8 bytes up to its first zero character.
plString toPlString(const QString& text);

#endif
