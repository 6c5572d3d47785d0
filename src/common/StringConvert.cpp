#include "StringConvert.h"

#include <QByteArray>

QString toQString(const plString& text)
{
    return QString::fromUtf8(text.c_str(), -1);
}

plString toPlString(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // Stop at the first zero byte, as a C string would.
    return plString(bytes.constData());
}
