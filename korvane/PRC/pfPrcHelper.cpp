/*
 * Writes PRC, an XML text form, to a stream through a growing buffer. A start tag stays pending
 * after startTag so that attributes can be added; endTag finishes it, and starting a child or
 * writing text, hex or a comment does so implicitly. The open elements are a stack of offsets into
 * one string of joined names, which gives both the indentation and the closing names. Tag openings
 * and attributes gather in the buffer, and put, called as a piece of output is completed, decides
 * when the buffer goes to the stream.
 */
#include "PRC/pfPrcHelper.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

const size_t kFlushSize = 1 << 16;

// Length of the valid UTF-8 sequence at p (at most `left` bytes), or 0.
size_t utf8SequenceLength(const unsigned char* p, size_t left)
{
    unsigned char c = p[0];
    size_t n;
    uint32_t cp;
    if (c < 0x80)
        return 1;
    // C0 and C1 are refused as lead bytes since they could only start overlong forms, and F5 and
    // up would pass U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (left < n)
        return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms such as E0 80 80, surrogates, values past U+10FFFF and the two
    // noncharacters XML forbids.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))
        || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
        return 0;
    return n;
}

// Bytes that escaping may change: controls, non-ASCII and the five XML
// specials.
struct EscapeTable {
    bool special[256];
    EscapeTable()
    {
        for (int c = 0; c < 256; ++c)
            special[c] = c < 0x20 || c >= 0x80 || c == '&' || c == '<' || c == '>' || c == '"'
                || c == '\'';
    }
};
const EscapeTable kEscape;

size_t plainPrefix(const char* text, size_t len)
{
    size_t i = 0;
    while (i < len && !kEscape.special[static_cast<unsigned char>(text[i])])
        ++i;
    return i;
}

// Two upper-case hexadecimal digits per byte.
struct HexTable {
    char pairs[512];
    HexTable()
    {
        const char* digits = "0123456789ABCDEF";
        for (int i = 0; i < 256; ++i) {
            pairs[2 * i] = digits[i >> 4];
            pairs[2 * i + 1] = digits[i & 0xF];
        }
    }
};
const HexTable kHex;

// Writes 2 * n hexadecimal digits of `data` to `out`.
void hexDigits(char* out, const uint8_t* data, size_t n)
{
    size_t i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: split into nibbles, put each high nibble
    // before its low one, and turn 0-15 into '0'-'9' or 'A'-'F'.
    const __m128i low4 = _mm_set1_epi8(0x0F);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i zero = _mm_set1_epi8('0');
    // This is 7, the extra step from the digits to the letters: nibble 11 becomes 11 + 48 + 7 =
    // 66, which is 'B'.
    const __m128i letters = _mm_set1_epi8('A' - '0' - 10);
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // SSE2 has no per-byte shift, so the 16-bit shift drags in bits from the neighbouring byte
        // and the mask drops them.
        const __m128i hi = _mm_and_si128(_mm_srli_epi16(bytes, 4), low4);
        const __m128i lo = _mm_and_si128(bytes, low4);
        __m128i first = _mm_unpacklo_epi8(hi, lo);
        __m128i second = _mm_unpackhi_epi8(hi, lo);
        first = _mm_add_epi8(
            _mm_add_epi8(first, zero), _mm_and_si128(_mm_cmpgt_epi8(first, nine), letters));
        second = _mm_add_epi8(
            _mm_add_epi8(second, zero), _mm_and_si128(_mm_cmpgt_epi8(second, nine), letters));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), second);
    }
#endif
    for (; i < n; ++i)
        memcpy(out + 2 * i, kHex.pairs + 2 * data[i], 2);
}

// Appends `text` escaped to `out` (a std::string or the writer's buffer);
// without `entities` only the bytes XML cannot carry are replaced.
template <typename Out> void appendEscaped(Out& out, const char* text, size_t len, bool entities)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    size_t left = len;
    while (left) {
        // Runs that need no escaping are copied whole.
        size_t plain = plainPrefix(reinterpret_cast<const char*>(p), left);
        if (plain) {
            out.append(reinterpret_cast<const char*>(p), plain);
            p += plain;
            left -= plain;
            if (!left)
                break;
        }
        unsigned char c = *p;
        if (!entities && c >= 0x20 && c < 0x80) {
            out.push_back(char(c));
            ++p;
            --left;
            continue;
        }
        switch (c) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        case '"':
            out.append("&quot;");
            break;
        case '\'':
            out.append("&apos;");
            break;
        case '\t':
            out.append("&#x9;");
            break;
        case '\n':
            out.append("&#xA;");
            break;
        case '\r':
            out.append("&#xD;");
            break;
        default:
            if (c < 0x20) {
                // The three bytes are U+FFFD, the replacement character, as XML 1.0 has no way to
                // carry these controls, not even as references.
                out.append("\xEF\xBF\xBD");
            } else if (c < 0x80) {
                out.push_back(char(c));
            } else {
                size_t n = utf8SequenceLength(p, left);
                // Only the one bad byte is replaced, and decoding resumes at the next, so valid
                // text after it survives.
                if (n == 0) {
                    out.append("\xEF\xBF\xBD");
                    n = 1;
                } else {
                    out.append(reinterpret_cast<const char*>(p), n);
                }
                p += n;
                left -= n;
                // p and left have already moved by n, so the shared single-byte step below must be
                // skipped.
                continue;
            }
        }
        ++p;
        --left;
    }
}

} // namespace

pfPrcHelper::Buffer::Buffer()
    : fData(new char[kFlushSize * 2])
    , fCapacity(kFlushSize * 2)
{
}

void pfPrcHelper::Buffer::grow(size_t n)
{
    size_t capacity = fCapacity * 2;
    // Doubling repeats until the free space holds n: with 131072 bytes full and n of 200000, one
    // doubling leaves only 131072 free, so the capacity goes to 524288.
    while (capacity - fSize < n)
        capacity *= 2;
    std::unique_ptr<char[]> data(new char[capacity]);
    memcpy(data.get(), fData.get(), fSize);
    fData = std::move(data);
    fCapacity = capacity;
}

pfPrcHelper::pfPrcHelper(hsStream* S)
    : fStream(S)
{
    if (!S)
        throw hsBadParamException(__FILE__, __LINE__, "PRC writer needs a stream");
}

pfPrcHelper::~pfPrcHelper()
{
    try {
        if (fInStartTag)
            endTag();
        // Elements left open are closed from the innermost out, so the output stays balanced when
        // the caller stops early, for example because of an exception.
        while (!fTagStarts.empty())
            closeTag();
        if (!fBuffer.empty())
            fStream->write(fBuffer.size(), fBuffer.data());
    } catch (...) {
        // A destructor cannot report a failed write; the stream's own
        // close reports it.
    }
}

void pfPrcHelper::put(const char* text, size_t len)
{
    fBuffer.append(text, len);
    // Output is written once 64 KiB has gathered or when no element is open, so a finished
    // top-level element reaches the stream without waiting for the destructor.
    if (fBuffer.size() >= kFlushSize || (fTagStarts.empty() && !fInStartTag)) {
        fStream->write(fBuffer.size(), fBuffer.data());
        fBuffer.clear();
    }
}

void pfPrcHelper::indent()
{
    const size_t n = fTagStarts.size() * 4;
    memset(fBuffer.extend(n), ' ', n);
}

plString pfPrcHelper::Escape(const plString& text)
{
    const std::string& in = text.str();
    if (plainPrefix(in.data(), in.size()) == in.size())
        return text;
    std::string out;
    out.reserve(in.size() + 16);
    appendEscaped(out, in.data(), in.size(), true);
    return plString(std::move(out));
}

plString pfPrcHelper::FormatFloat(float value)
{
    char buf[48];
    // Nine significant digits are enough to read any finite float back to the same value; a double
    // needs the 17 used in FormatDouble.
    snprintf(buf, sizeof(buf), "%.9g", double(value));
    return buf;
}

plString pfPrcHelper::FormatDouble(double value)
{
    char buf[48];
    snprintf(buf, sizeof(buf), "%.17g", value);
    return buf;
}

void pfPrcHelper::startTag(const char* name)
{
    if (fInStartTag)
        endTag();
    // Indenting comes before the push, so the tag stands at the depth of its parent's content;
    // closeTag pops before it indents to match.
    indent();
    fBuffer.push_back('<');
    fBuffer.append(name);
    fInStartTag = true;
    // The offset is where this name will begin: with Page and then Key open, fTagNames is PageKey
    // and the offsets are 0 and 4.
    fTagStarts.push_back(fTagNames.size());
    fTagNames += name;
}

void pfPrcHelper::appendParam(const char* name, const char* value, size_t len, bool escape)
{
    if (!fInStartTag)
        throw hsBadParamException(__FILE__, __LINE__, "PRC attribute written outside a start tag");
    const size_t nameLen = strlen(name);
    if (escape && plainPrefix(value, len) != len) {
        fBuffer.push_back(' ');
        fBuffer.append(name, nameLen);
        fBuffer.append("=\"", 2);
        appendEscaped(fBuffer, value, len, true);
        fBuffer.push_back('"');
        return;
    }
    // The common case, in one step: nothing to escape.
    char* out = fBuffer.extend(nameLen + len + 4);
    *out++ = ' ';
    // The 4 extra bytes reserved above are the space, the equals sign and the two quotes.
    memcpy(out, name, nameLen);
    out += nameLen;
    *out++ = '=';
    *out++ = '"';
    memcpy(out, value, len);
    out[len] = '"';
}

void pfPrcHelper::writeParam(const char* name, const plString& value)
{
    appendParam(name, value.c_str(), value.len(), true);
}

void pfPrcHelper::writeParam(const char* name, const char* value)
{
    // A null value is written as an empty attribute.
    appendParam(name, value ? value : "", value ? strlen(value) : 0, true);
}

void pfPrcHelper::writeParam(const char* name, int value)
{
    // The integer overloads share this pattern: the longest 64-bit value takes 20 characters with
    // its sign, and to_chars adds no terminator, so the length is passed on.
    char text[24];
    auto result = std::to_chars(text, text + sizeof(text), value);
    appendParam(name, text, size_t(result.ptr - text), false);
}

void pfPrcHelper::writeParam(const char* name, unsigned int value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof(text), value);
    appendParam(name, text, size_t(result.ptr - text), false);
}

void pfPrcHelper::writeParam(const char* name, long value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof(text), value);
    appendParam(name, text, size_t(result.ptr - text), false);
}

void pfPrcHelper::writeParam(const char* name, unsigned long value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof(text), value);
    appendParam(name, text, size_t(result.ptr - text), false);
}

void pfPrcHelper::writeParam(const char* name, long long value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof(text), value);
    appendParam(name, text, size_t(result.ptr - text), false);
}

void pfPrcHelper::writeParam(const char* name, unsigned long long value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof(text), value);
    appendParam(name, text, size_t(result.ptr - text), false);
}

void pfPrcHelper::writeParam(const char* name, float value)
{
    const plString text = FormatFloat(value);
    appendParam(name, text.c_str(), text.len(), false);
}

void pfPrcHelper::writeParam(const char* name, double value)
{
    const plString text = FormatDouble(value);
    appendParam(name, text.c_str(), text.len(), false);
}

void pfPrcHelper::writeParam(const char* name, bool value)
{
    appendParam(name, value ? "True" : "False", value ? 4 : 5, false);
}

void pfPrcHelper::writeParamHex(const char* name, unsigned long long value, int digits)
{
    char text[48] = "0x";
    auto result = std::to_chars(text + 2, text + sizeof(text), value, 16);
    size_t len = size_t(result.ptr - (text + 2));
    // digits is a minimum width, not a limit: longer values keep all their digits, and zero or
    // less means no padding.
    const size_t width = digits > 0 ? std::min(size_t(digits), sizeof(text) - 3) : 0;
    if (len < width) {
        // The digits move right and zeros fill the gap: 2A at width 8 shifts by 6 and gives
        // 0x0000002A.
        memmove(text + 2 + (width - len), text + 2, len);
        memset(text + 2, '0', width - len);
        len = width;
    }
    for (size_t i = 2; i < 2 + len; ++i)
        if (text[i] >= 'a')
            text[i] = char(text[i] - 'a' + 'A');
    appendParam(name, text, 2 + len, false);
}

void pfPrcHelper::endTag(bool isShort)
{
    if (!fInStartTag)
        throw hsBadParamException(__FILE__, __LINE__, "PRC start tag ended twice");
    // put looks at this flag and at fTagStarts, so both are updated before it is called; otherwise
    // a short top-level element would stay in the buffer.
    fInStartTag = false;
    if (isShort) {
        fTagNames.resize(fTagStarts.back());
        fTagStarts.pop_back();
        put("/>\n", 3);
    } else {
        put(">\n", 2);
    }
}

void pfPrcHelper::writeSimpleTag(const char* name, bool isShort)
{
    startTag(name);
    endTag(isShort);
}

void pfPrcHelper::closeTag()
{
    // An element whose start tag is still pending has no content and is closed as a short one.
    if (fInStartTag) {
        endTag(true);
        return;
    }
    if (fTagStarts.empty())
        throw hsBadParamException(__FILE__, __LINE__, "PRC closing tag without an open element");
    const size_t start = fTagStarts.back();
    fTagStarts.pop_back();
    indent();
    fBuffer.append("</", 2);
    fBuffer.append(fTagNames.data() + start, fTagNames.size() - start);
    fTagNames.resize(start);
    put(">\n", 2);
}

void pfPrcHelper::writeText(const plString& text)
{
    if (fInStartTag)
        endTag();
    indent();
    appendEscaped(fBuffer, text.c_str(), text.len(), true);
    put("\n", 1);
}

void pfPrcHelper::writeHexStream(size_t size, const uint8_t* data)
{
    if (fInStartTag)
        endTag();
    const size_t lineIndent = fTagStarts.size() * 4;
    const size_t kLine = 32;
    size_t offset = 0;
    while (offset < size) {
        // A block of lines at a time keeps the buffer near its flush size;
        // the block is sized once and filled in place.
        size_t lines = (size - offset + kLine - 1) / kLine;
        if (lines > 2048)
            lines = 2048;
        size_t bytes = std::min(size - offset, lines * kLine);
        // Each line takes its indent, two digits per byte and a newline: at depth 2, 40 bytes make
        // 2 lines and 2 * 9 + 80 = 98 characters.
        char* out = fBuffer.extend(lines * (lineIndent + 1) + bytes * 2);
        for (size_t line = 0; line < lines; ++line) {
            size_t n = std::min(kLine, size - offset);
            memset(out, ' ', lineIndent);
            out += lineIndent;
            hexDigits(out, data + offset, n);
            out += 2 * n;
            *out++ = '\n';
            offset += n;
        }
        // Adds nothing, but lets put write out the block if it is due.
        put("", 0);
    }
}

void pfPrcHelper::writeComment(const plString& text)
{
    if (fInStartTag)
        endTag();
    std::string body;
    appendEscaped(body, text.c_str(), text.len(), false);
    // XML forbids two hyphens in a row inside a comment. The search resumes where it replaced, so
    // a run of three is split twice and ends with a space between each.
    for (size_t at = body.find("--"); at != std::string::npos; at = body.find("--", at))
        body.replace(at, 2, "- -");
    if (!body.empty() && body.back() == '-')
        body += ' ';
    indent();
    fBuffer.append("<!-- ", 5);
    fBuffer.append(body.data(), body.size());
    put(" -->\n", 5);
}

void pfPrcHelper::writeNewline()
{
    if (fInStartTag)
        endTag();
    put("\n", 1);
}

void pfPrcHelper::directWrite(const plString& text)
{
    // The text goes out unescaped and without indentation, and a pending start tag is left open,
    // so the caller must pass text that fits at this point.
    put(text.str());
}
