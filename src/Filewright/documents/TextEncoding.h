#ifndef FILEWRIGHT_TEXTENCODING_H
#define FILEWRIGHT_TEXTENCODING_H

#include <QString>

class hsStream;

/// How a text file's bytes hold its characters. Every kind but ANSI starts
/// with a byte-order mark; only the little-endian marks are recognised.
enum TextEncoding {
    TypeAnsi = 0, ///< Latin-1, no mark
    TypeUTF8 = 1, ///< EF BB BF
    TypeUTF16 = 2, ///< FF FE, little-endian units
    TypeUTF32 = 3, ///< FF FE 00 00, little-endian
};

/// Reads the byte-order mark of a stream positioned at 0 and leaves the
/// stream at the first text byte (at 0 when there is no mark).
TextEncoding detectEncoding(hsStream* stream);
/// The bytes from the position to the end.
QByteArray readRemainingBytes(hsStream* stream);
/// The mark of the encoding (nothing for ANSI).
QByteArray byteOrderMark(int encoding);

/// The bytes of `text` in an encoding (without the mark). Characters
/// outside Latin-1 become '?' in ANSI.
QByteArray encodeText(int encoding, const QString& text);
/// Decodes bytes of an encoding (without the mark) unit by unit: a first
/// character U+FEFF or U+FFFE is text like any other, never a second mark.
/// What the encoding cannot decode (each maximal ill-formed part of UTF-8,
/// an unpaired UTF-16 surrogate, a UTF-32 value that is no character)
/// becomes U+FFFD; a trailing part of a UTF-16 unit or UTF-32 character is
/// ignored.
QString decodeText(int encoding, const QByteArray& bytes);
/// UTF-8 decoded as decodeText does (a leading U+FEFF is kept).
QString decodeUtf8(const char* bytes, int size);
/// The name of an encoding as the user knows it ("UTF-8").
QString encodingName(int encoding);

#endif
