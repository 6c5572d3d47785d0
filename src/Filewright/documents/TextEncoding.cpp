#include "TextEncoding.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

#include <QByteArray>
#include <QVector>
#include <QtEndian>

TextEncoding detectEncoding(hsStream* stream)
{
    const uint32_t size = stream->size();
    if (size < 2)
        return TypeAnsi;
    uint8_t mark[4];
    stream->read(2, mark);
    if (mark[0] == 0xFF && mark[1] == 0xFE) {
        if (size < 4)
            return TypeUTF16;
        stream->read(2, mark + 2);
        if (mark[2] == 0 && mark[3] == 0)
            return TypeUTF32;
        stream->seek(2);
        return TypeUTF16;
    }
    if (mark[0] == 0xEF && mark[1] == 0xBB && size >= 3) {
        stream->read(1, mark + 2);
        if (mark[2] == 0xBF)
            return TypeUTF8;
    }
    stream->seek(0);
    return TypeAnsi;
}

QString decodeText(int encoding, const QByteArray& bytes)
{
    switch (encoding) {
    case TypeAnsi:
        return QString::fromLatin1(bytes.constData(), bytes.size());
    case TypeUTF8:
        return QString::fromUtf8(bytes.constData(), bytes.size());
    case TypeUTF16: {
        const int count = bytes.size() / 2;
        QVector<char16_t> units(count);
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        for (int i = 0; i < count; ++i)
            units[i] = qFromLittleEndian<quint16>(data + 2 * i);
        return QString::fromUtf16(units.constData(), count);
    }
    case TypeUTF32: {
        const int count = bytes.size() / 4;
        QVector<char32_t> chars(count);
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        for (int i = 0; i < count; ++i)
            chars[i] = qFromLittleEndian<quint32>(data + 4 * i);
        return QString::fromUcs4(chars.constData(), count);
    }
    default:
        return QString();
    }
}

QByteArray encodeText(int encoding, const QString& text)
{
    switch (encoding) {
    case TypeAnsi:
        return text.toLatin1();
    case TypeUTF8:
        return text.toUtf8();
    case TypeUTF16: {
        QByteArray bytes(text.size() * 2, '\0');
        auto* data = reinterpret_cast<uchar*>(bytes.data());
        for (int i = 0; i < text.size(); ++i)
            qToLittleEndian<quint16>(text.at(i).unicode(), data + 2 * i);
        return bytes;
    }
    case TypeUTF32: {
        const QVector<uint> chars = text.toUcs4();
        QByteArray bytes(chars.size() * 4, '\0');
        auto* data = reinterpret_cast<uchar*>(bytes.data());
        for (int i = 0; i < chars.size(); ++i)
            qToLittleEndian<quint32>(chars.at(i), data + 4 * i);
        return bytes;
    }
    default:
        return QByteArray();
    }
}

QString readEncodedText(hsStream* stream, int encoding)
{
    const uint32_t count = stream->remaining();
    // Qt's strings hold at most 2^31 bytes; no text game file comes near it.
    if (count > 0x3FFFFFFFu)
        throw hsBadParamException(__FILE__, __LINE__, "The text is too large to edit");
    QByteArray bytes(static_cast<int>(count), '\0');
    if (count > 0)
        stream->read(count, bytes.data());
    return decodeText(encoding, bytes);
}

void writeByteOrderMark(hsStream* stream, int encoding)
{
    static const uint8_t utf8[] = { 0xEF, 0xBB, 0xBF };
    static const uint8_t utf16[] = { 0xFF, 0xFE };
    static const uint8_t utf32[] = { 0xFF, 0xFE, 0x00, 0x00 };
    switch (encoding) {
    case TypeUTF8:
        stream->write(sizeof(utf8), utf8);
        break;
    case TypeUTF16:
        stream->write(sizeof(utf16), utf16);
        break;
    case TypeUTF32:
        stream->write(sizeof(utf32), utf32);
        break;
    default:
        break;
    }
}

void writeEncodedText(hsStream* stream, int encoding, const QString& text)
{
    const QByteArray bytes = encodeText(encoding, text);
    if (!bytes.isEmpty())
        stream->write(static_cast<size_t>(bytes.size()), bytes.constData());
}
