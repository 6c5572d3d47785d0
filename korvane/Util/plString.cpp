/*
 * Implements a string held as UTF-8 bytes, with conversions to and from UTF-16 and Latin-1.
 * Conversions meet in the middle at code points: nextCodePoint takes them out of the bytes and
 * appendUtf8 puts them in. Searching, slicing and case-blind comparison work on bytes, so their
 * positions and counts are byte offsets, while charCount and quotedExcerpt count decoded
 * characters. Editing methods return a new string and leave this one unchanged.
 */
#include "Util/plString.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

size_t plwcslen(const pl_wchar_t* str)
{
    if (!str)
        return 0;
    size_t length = 0;
    while (str[length])
        ++length;
    return length;
}

// The caller owns the copy and must release it with delete[]. A null source gives an allocated
// empty string, not null.
pl_wchar_t* plwcsdup(const pl_wchar_t* str)
{
    size_t length = plwcslen(str);
    pl_wchar_t* copy = new pl_wchar_t[length + 1];
    if (length)
        memcpy(copy, str, length * sizeof(pl_wchar_t));
    copy[length] = 0;
    return copy;
}

namespace {

// The lead byte tells the sequence length and each further byte carries six bits. For example,
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `pos`; malformed bytes decode as U+FFFD, one byte each.
uint32_t nextCodePoint(const std::string& s, size_t& pos)
{
    // The caller must make sure that pos is inside the string. At least one byte is consumed per
    // call, so decoding loops always end.
    unsigned char c = static_cast<unsigned char>(s[pos++]);
    if (c < 0x80)
        return c;
    int extra = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0xFFFD;
    }
    size_t start = pos;
    for (int i = 0; i < extra; ++i) {
        if (pos >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80) {
            // Going back to just after the lead byte lets the following bytes be decoded afresh.
            // E2 82 41 thus gives U+FFFD twice and then "A", so the valid letter isn't swallowed.
            pos = start;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[pos++]) & 0x3F);
    }
    return cp;
}

} // namespace

plString::plString(const char* utf8)
    : fData(utf8 ? utf8 : "")
{
}

plString::plString(const char* utf8, size_t length)
{
    if (utf8)
        fData.assign(utf8, length);
}

plString plString::FromUtf16(const pl_wchar_t* units, size_t count)
{
    std::string out;
    if (!units)
        return out;
    // With an explicit count, zero units are converted like others; only npos stops at the
    // terminator.
    if (count == npos)
        count = plwcslen(units);
    for (size_t i = 0; i < count; ++i) {
        uint32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00
            && units[i + 1] <= 0xDFFF) {
            // Each half of a surrogate pair carries ten bits. D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200, which is U+1F600. The increment skips the low half in the loop.
            uint32_t low = units[++i];
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate without its partner has no character of its own, so it becomes the
            // replacement character.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

plString plString::FromLatin1(const char* bytes, size_t count)
{
    std::string out;
    // Latin-1 bytes equal their code points. The unsigned cast matters where char is signed:
    // without it, 0xE9 would turn into a huge number instead of U+00E9.
    for (size_t i = 0; bytes && i < count; ++i)
        appendUtf8(out, static_cast<unsigned char>(bytes[i]));
    return out;
}

plString plString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and the original stays fresh
    // for the writing pass.
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    // A formatting error gives a negative length and, like empty output, returns an empty string.
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        // The extra byte is the terminator, which lands on the one that std::string already keeps
        // after its text.
        vsnprintf(&text[0], text.size() + 1, fmt, args);
    }
    va_end(args);
    return text;
}

size_t plString::charCount() const
{
    size_t count = 0, pos = 0;
    while (pos < fData.size()) {
        nextCodePoint(fData, pos);
        ++count;
    }
    return count;
}

// Steps over whole characters, so the cut never splits a UTF-8 sequence. With a limit of 3, hello
// becomes "hel..." (5 characters); text within the limit is only quoted.
plString plString::quotedExcerpt(size_t maxChars) const
{
    size_t pos = 0, count = 0;
    while (pos < fData.size() && count < maxChars) {
        nextCodePoint(fData, pos);
        ++count;
    }
    if (pos >= fData.size())
        return plString("\"" + fData + "\"");
    return plString(
        "\"" + fData.substr(0, pos) + "...\" (" + std::to_string(charCount()) + " characters)");
}

std::u16string plString::wstr() const
{
    std::u16string out;
    size_t pos = 0;
    while (pos < fData.size()) {
        uint32_t cp = nextCodePoint(fData, pos);
        // Code points past U+FFFF don't fit one unit. After subtracting 0x10000, the upper ten
        // bits go to the high surrogate and the lower ten to the low one.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string plString::toLatin1() const
{
    std::string out;
    size_t pos = 0;
    while (pos < fData.size()) {
        uint32_t cp = nextCodePoint(fData, pos);
        // Characters outside Latin-1 become a question mark, as do malformed bytes, since they
        // decode to U+FFFD.
        out += cp < 0x100 ? char(cp) : '?';
    }
    return out;
}

// Folds ASCII letters only, independent of the locale, so bytes of multi-byte characters pass
// unchanged.
static char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

int plString::compareNoCase(const plString& other) const
{
    size_t n = std::min(fData.size(), other.fData.size());
    for (size_t i = 0; i < n; ++i) {
        char a = lowerAscii(fData[i]), b = lowerAscii(other.fData[i]);
        // Bytes are ordered as unsigned, so non-ASCII text sorts after ASCII even where char is
        // signed. When one string is the start of the other, the shorter comes first.
        if (a != b)
            return static_cast<unsigned char>(a) < static_cast<unsigned char>(b) ? -1 : 1;
    }
    if (fData.size() == other.fData.size())
        return 0;
    return fData.size() < other.fData.size() ? -1 : 1;
}

long plString::find(char ch, size_t start) const
{
    size_t at = fData.find(ch, start);
    // A miss is reported as -1, which the before and after methods test for.
    return at == std::string::npos ? -1 : static_cast<long>(at);
}

long plString::find(const plString& text, size_t start) const
{
    size_t at = fData.find(text.fData, start);
    return at == std::string::npos ? -1 : static_cast<long>(at);
}

long plString::findLast(char ch) const
{
    size_t at = fData.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<long>(at);
}

bool plString::startsWith(const plString& prefix, bool ignoreCase) const
{
    if (prefix.len() > len())
        return false;
    plString head = left(prefix.len());
    return ignoreCase ? head.compareNoCase(prefix) == 0 : head == prefix;
}

bool plString::endsWith(const plString& suffix, bool ignoreCase) const
{
    if (suffix.len() > len())
        return false;
    plString tail = right(suffix.len());
    return ignoreCase ? tail.compareNoCase(suffix) == 0 : tail == suffix;
}

plString plString::left(size_t count) const
{
    return fData.substr(0, count);
}

plString plString::right(size_t count) const
{
    return count >= fData.size() ? fData : fData.substr(fData.size() - count);
}

plString plString::mid(size_t start, size_t count) const
{
    return start >= fData.size() ? std::string() : fData.substr(start, count);
}

// Without the separator the "after" methods return an empty string and the "before" methods the
// whole string. For "a.b.c" and a dot, afterFirst gives "b.c", beforeFirst "a", afterLast "c" and
// beforeLast "a.b".
plString plString::afterFirst(char ch) const
{
    long at = find(ch);
    return at < 0 ? plString() : mid(static_cast<size_t>(at) + 1);
}

plString plString::beforeFirst(char ch) const
{
    long at = find(ch);
    return at < 0 ? *this : left(static_cast<size_t>(at));
}

plString plString::afterLast(char ch) const
{
    long at = findLast(ch);
    return at < 0 ? plString() : mid(static_cast<size_t>(at) + 1);
}

plString plString::beforeLast(char ch) const
{
    long at = findLast(ch);
    return at < 0 ? *this : left(static_cast<size_t>(at));
}

plString plString::trim() const
{
    const char* space = " \t\r\n\f\v";
    size_t first = fData.find_first_not_of(space);
    if (first == std::string::npos)
        return plString();
    size_t last = fData.find_last_not_of(space);
    return fData.substr(first, last - first + 1);
}

plString plString::toLower() const
{
    std::string out = fData;
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

plString plString::toUpper() const
{
    std::string out = fData;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

plString plString::replace(const plString& from, const plString& to) const
{
    // An empty pattern matches everywhere without advancing, so the loop below would never end.
    if (from.empty())
        return *this;
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t at = fData.find(from.fData, pos);
        if (at == std::string::npos)
            break;
        out.append(fData, pos, at - pos);
        out += to.fData;
        // The search resumes behind the match and never looks at inserted text: replacing "aa"
        // with "b" in "aaa" gives "ba".
        pos = at + from.len();
    }
    out.append(fData, pos, std::string::npos);
    return out;
}

long plString::toInt(int base) const
{
    // Parsing stops at the first character that doesn't fit, so "12abc" in base 10 gives 12. Text
    // without a leading number gives 0, which can't be told from a real zero.
    return strtol(fData.c_str(), nullptr, base);
}

unsigned long plString::toUint(int base) const
{
    return strtoul(fData.c_str(), nullptr, base);
}

double plString::toFloat() const
{
    return strtod(fData.c_str(), nullptr);
}
