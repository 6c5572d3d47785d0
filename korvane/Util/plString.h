#ifndef KORVANE_PLSTRING_H
#define KORVANE_PLSTRING_H

#include <cstddef>
#include <cstdint>
#include <string>

/// One UTF-16 code unit, as the engine's wide strings and the network carry them.
typedef char16_t pl_wchar_t;

/// Number of units before the terminator; null counts as "".
size_t plwcslen(const pl_wchar_t* str);
/// A new zero-terminated copy allocated with new[]; release it with delete[].
/// Null gives a copy of "".
pl_wchar_t* plwcsdup(const pl_wchar_t* str);

/// The library's string: UTF-8 bytes.
///
/// Rules where a character is missing: `afterFirst`/`afterLast` give "",
/// `beforeFirst`/`beforeLast` give the whole string. `toLower`/`toUpper`
/// change ASCII letters only (network digests depend on this). Searches
/// return -1 when nothing is found.
class plString {
public:
    static const size_t npos = std::string::npos;

    plString() = default;
    plString(const char* utf8);
    plString(const char* utf8, size_t length);
    plString(const std::string& utf8)
        : fData(utf8)
    {
    }
    plString(std::string&& utf8)
        : fData(std::move(utf8))
    {
    }

    /// Decodes UTF-16 units up to a zero unit, or `count` units when given.
    /// Unpaired surrogates become U+FFFD.
    static plString FromUtf16(const pl_wchar_t* units, size_t count = npos);
    /// Decodes Latin-1 bytes (the engine's 8-bit strings).
    static plString FromLatin1(const char* bytes, size_t count);
    static plString Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    const char* c_str() const { return fData.c_str(); }
    const std::string& str() const { return fData; }
    /// Length in bytes.
    size_t len() const { return fData.size(); }
    /// Length in Unicode characters (code points).
    size_t charCount() const;
    bool empty() const { return fData.empty(); }

    /// Zero-terminated UTF-16 form; its size() is the length in units.
    std::u16string wstr() const;
    /// Latin-1 form: characters above U+00FF become '?'.
    std::string toLatin1() const;

    bool operator==(const plString& other) const { return fData == other.fData; }
    bool operator!=(const plString& other) const { return fData != other.fData; }
    bool operator<(const plString& other) const { return fData < other.fData; }
    bool operator==(const char* other) const { return fData == (other ? other : ""); }
    bool operator!=(const char* other) const { return !(*this == other); }
    plString operator+(const plString& other) const { return plString(fData + other.fData); }
    plString operator+(const char* other) const { return plString(fData + (other ? other : "")); }
    plString& operator+=(const plString& other)
    {
        fData += other.fData;
        return *this;
    }
    char operator[](size_t index) const { return index < fData.size() ? fData[index] : '\0'; }

    /// Compares ignoring ASCII case; <0, 0, >0.
    int compareNoCase(const plString& other) const;

    long find(char ch, size_t start = 0) const;
    long find(const plString& text, size_t start = 0) const;
    long findLast(char ch) const;
    bool contains(const plString& text) const { return find(text) >= 0; }
    bool startsWith(const plString& prefix, bool ignoreCase = false) const;
    bool endsWith(const plString& suffix, bool ignoreCase = false) const;

    plString left(size_t count) const;
    plString right(size_t count) const;
    plString mid(size_t start, size_t count = npos) const;
    plString afterFirst(char ch) const;
    plString beforeFirst(char ch) const;
    plString afterLast(char ch) const;
    plString beforeLast(char ch) const;
    plString trim() const;
    plString toLower() const;
    plString toUpper() const;
    plString replace(const plString& from, const plString& to) const;
    /// The text in double quotes, for a message: text of more than
    /// `maxChars` characters is cut there and its length given, as in
    /// "(1,2,3..." (400083 characters).
    plString quotedExcerpt(size_t maxChars = 80) const;

    /// Parses an integer; base 0 takes it from the text ("0x1f", "017", "12").
    /// Text that is not a number gives 0; trailing garbage is ignored.
    long toInt(int base = 10) const;
    unsigned long toUint(int base = 10) const;
    double toFloat() const;

private:
    std::string fData;
};

inline plString operator+(const char* left, const plString& right)
{
    return plString(left) + right;
}

#endif
