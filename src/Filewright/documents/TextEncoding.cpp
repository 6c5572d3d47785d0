/*
 * Converts between the bytes of a text file and a QString in four encodings: Latin-1, UTF-8, and
 * little-endian UTF-16 and UTF-32. detectEncoding reads the byte-order mark and leaves the stream
 * behind it, so readRemainingBytes then yields the body alone, which decodeText turns into text.
 * For writing, byteOrderMark and encodeText give the two parts that a caller joins. Malformed
 * input does not stop decoding: it becomes U+FFFD, and an incomplete last UTF-16 or UTF-32 unit is
 * dropped.
 */
#include "TextEncoding.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

#include <QByteArray>
#include <QVector>
#include <QtEndian>

// Expects the stream at its start and leaves it at the first byte of the text, which is offset 0
// when there is no mark. Files without a mark are taken as Latin-1, where each byte is a
// character.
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
        // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the next two bytes
        // decide. If they are not both zero they belong to the text, and the stream goes back to
        // offset 2.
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

QString decodeUtf8(const char* bytes, int size)
{
    // Decoded here rather than by Qt, whose conversion drops a leading
    // U+FEFF as a mark and gives a cut sequence one U+FFFD per byte. Each
    // maximal part of an ill-formed sequence becomes one U+FFFD, as Unicode
    // recommends (and Python's and the web's decoders do).
    const auto* in = reinterpret_cast<const uchar*>(bytes);
    // Never more units than bytes: the text is written in place, then cut.
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    QChar* const start = out;
    int i = 0;
    while (i < size) {
        const uchar lead = in[i];
        // ASCII bytes stand for themselves. As a longer example, E2 82 AC starts with code 2,
        // becomes 0x82 after the second byte and 0x20AC after the third.
        if (lead < 0x80) {
            *out++ = QChar(lead);
            ++i;
            continue;
        }
        int length;
        uint code;
        uchar low = 0x80, high = 0xBF; // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0; // no overlong forms
            else if (lead == 0xED)
                high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F; // nothing past U+10FFFF
        } else {
            *out++ = QChar(QChar::ReplacementCharacter);
            // A continuation byte without a lead, or a byte that cannot start a sequence (C0, C1,
            // F5 and above), is replaced alone.
            ++i;
            continue;
        }
        int used = 1;
        while (used < length && i + used < size) {
            const uchar next = in[i + used];
            if (next < low || next > high)
                break;
            code = (code << 6) | (next & 0x3F);
            // Only the second byte has a narrowed range; later ones may be anything from 80 to BF.
            low = 0x80;
            high = 0xBF;
            ++used;
        }
        // Skips just the bytes that fitted, so the one that broke the sequence is decoded afresh:
        // E2 82 41 gives one U+FFFD and then "A".
        i += used;
        if (used < length) {
            *out++ = QChar(QChar::ReplacementCharacter);
        } else if (QChar::requiresSurrogates(code)) {
            *out++ = QChar(QChar::highSurrogate(code));
            *out++ = QChar(QChar::lowSurrogate(code));
        } else {
            *out++ = QChar(code);
        }
    }
    text.truncate(int(out - start));
    return text;
}

QString decodeText(int encoding, const QByteArray& bytes)
{
    switch (encoding) {
    case TypeAnsi:
        return QString::fromLatin1(bytes.constData(), bytes.size());
    case TypeUTF8:
        return decodeUtf8(bytes.constData(), bytes.size());
    case TypeUTF16: {
        // Read unit by unit: Qt's UTF-16 conversion takes a first U+FEFF or
        // U+FFFE for a mark and drops it or swaps every unit. A surrogate
        // without its partner becomes U+FFFD.
        const int count = bytes.size() / 2;
        QString text;
        text.reserve(count);
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        for (int i = 0; i < count; ++i) {
            const ushort unit = qFromLittleEndian<quint16>(data + 2 * i);
            // Past the end, 0 stands in for the next unit. It is no low surrogate, so a high
            // surrogate in last place becomes U+FFFD.
            const ushort next = i + 1 < count ? qFromLittleEndian<quint16>(data + 2 * i + 2) : 0;
            if (QChar::isHighSurrogate(unit) && QChar::isLowSurrogate(next)) {
                text += QChar(unit);
                text += QChar(next);
                ++i;
            } else if (QChar::isSurrogate(unit)) {
                text += QChar(QChar::ReplacementCharacter);
            } else {
                text += QChar(unit);
            }
        }
        return text;
    }
    case TypeUTF32: {
        // One to three bytes left over at the end do not make a character and are left out.
        const int count = bytes.size() / 4;
        QString text;
        text.reserve(count);
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        for (int i = 0; i < count; ++i) {
            const uint code = qFromLittleEndian<quint32>(data + 4 * i);
            if (code > 0x10FFFF || QChar::isSurrogate(code))
                text += QChar(QChar::ReplacementCharacter);
            else if (QChar::requiresSurrogates(code)) {
                text += QChar(QChar::highSurrogate(code));
                text += QChar(QChar::lowSurrogate(code));
            } else
                text += QChar(code);
        }
        return text;
    }
    default:
        return QString();
    }
}

QString encodingName(int encoding)
{
    switch (encoding) {
    case TypeUTF8:
        return QStringLiteral("UTF-8");
    case TypeUTF16:
        return QStringLiteral("UTF-16");
    case TypeUTF32:
        return QStringLiteral("UTF-32");
    default:
        return QStringLiteral("Latin-1");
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
        // Each QString unit becomes two bytes, low byte first on any host; surrogate pairs pass
        // through unchanged.
        QByteArray bytes(text.size() * 2, '\0');
        auto* data = reinterpret_cast<uchar*>(bytes.data());
        for (int i = 0; i < text.size(); ++i)
            qToLittleEndian<quint16>(text.at(i).unicode(), data + 2 * i);
        return bytes;
    }
    case TypeUTF32: {
        // Joins surrogate pairs into single code points, so the array is sized by their count and
        // not by the text's. D83D DE00 becomes U+1F600, written as 00 F6 01 00.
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

QByteArray readRemainingBytes(hsStream* stream)
{
    // Counts from the current position, so a mark already consumed by detectEncoding is not
    // included.
    const uint32_t count = stream->remaining();
    // Qt's strings hold at most 2^31 bytes; no text game file comes near it.
    if (count > 0x3FFFFFFFu)
        throw hsBadParamException(__FILE__, __LINE__, "The text is too large to edit");
    QByteArray bytes(static_cast<int>(count), '\0');
    if (count > 0)
        stream->read(count, bytes.data());
    return bytes;
}

QByteArray byteOrderMark(int encoding)
{
    switch (encoding) {
    case TypeUTF8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TypeUTF16:
        return QByteArray("\xFF\xFE", 2);
    case TypeUTF32:
        // The explicit length is essential: without it the array would end at the first NUL and
        // equal the UTF-16 mark.
        return QByteArray("\xFF\xFE\0\0", 4);
    default:
        return QByteArray();
    }
}
