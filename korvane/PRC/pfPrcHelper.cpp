#include "PRC/pfPrcHelper.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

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
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))
        || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
        return 0;
    return n;
}

bool needsEscape(const std::string& text)
{
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x80 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'')
            return true;
    }
    return false;
}

} // namespace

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
        while (!fOpenTags.empty())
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
    if (fBuffer.size() >= kFlushSize || (fOpenTags.empty() && !fInStartTag)) {
        fStream->write(fBuffer.size(), fBuffer.data());
        fBuffer.clear();
    }
}

void pfPrcHelper::indent()
{
    fBuffer.append(fOpenTags.size() * 4, ' ');
}

plString pfPrcHelper::Escape(const plString& text)
{
    return IEscape(text, true);
}

plString pfPrcHelper::IEscape(const plString& text, bool entities)
{
    const std::string& in = text.str();
    if (!needsEscape(in))
        return text;
    std::string out;
    out.reserve(in.size() + 16);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
    size_t left = in.size();
    while (left) {
        unsigned char c = *p;
        if (!entities && c >= 0x20 && c < 0x80) {
            out += char(c);
            ++p;
            --left;
            continue;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '\t':
            out += "&#x9;";
            break;
        case '\n':
            out += "&#xA;";
            break;
        case '\r':
            out += "&#xD;";
            break;
        default:
            if (c < 0x20) {
                out += "\xEF\xBF\xBD";
            } else if (c < 0x80) {
                out += char(c);
            } else {
                size_t n = utf8SequenceLength(p, left);
                if (n == 0) {
                    out += "\xEF\xBF\xBD";
                    n = 1;
                } else {
                    out.append(reinterpret_cast<const char*>(p), n);
                }
                p += n;
                left -= n;
                continue;
            }
        }
        ++p;
        --left;
    }
    return plString(std::move(out));
}

plString pfPrcHelper::FormatFloat(float value)
{
    char buf[48];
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
    indent();
    fBuffer += '<';
    fBuffer += name;
    fInStartTag = true;
    fOpenTags.emplace_back(name);
}

void pfPrcHelper::writeParam(const char* name, const plString& value)
{
    if (!fInStartTag)
        throw hsBadParamException(__FILE__, __LINE__, "PRC attribute written outside a start tag");
    fBuffer += ' ';
    fBuffer += name;
    fBuffer += "=\"";
    fBuffer += Escape(value).str();
    fBuffer += '"';
}

void pfPrcHelper::writeParam(const char* name, const char* value)
{
    writeParam(name, plString(value ? value : ""));
}

void pfPrcHelper::writeParam(const char* name, int value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof(text), value);
    writeParam(name, plString(text, size_t(result.ptr - text)));
}

void pfPrcHelper::writeParam(const char* name, unsigned int value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof(text), value);
    writeParam(name, plString(text, size_t(result.ptr - text)));
}

void pfPrcHelper::writeParam(const char* name, long value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof(text), value);
    writeParam(name, plString(text, size_t(result.ptr - text)));
}

void pfPrcHelper::writeParam(const char* name, unsigned long value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof(text), value);
    writeParam(name, plString(text, size_t(result.ptr - text)));
}

void pfPrcHelper::writeParam(const char* name, long long value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof(text), value);
    writeParam(name, plString(text, size_t(result.ptr - text)));
}

void pfPrcHelper::writeParam(const char* name, unsigned long long value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof(text), value);
    writeParam(name, plString(text, size_t(result.ptr - text)));
}

void pfPrcHelper::writeParam(const char* name, float value)
{
    writeParam(name, FormatFloat(value));
}

void pfPrcHelper::writeParam(const char* name, double value)
{
    writeParam(name, FormatDouble(value));
}

void pfPrcHelper::writeParam(const char* name, bool value)
{
    writeParam(name, plString(value ? "True" : "False"));
}

void pfPrcHelper::writeParamHex(const char* name, unsigned long long value, int digits)
{
    writeParam(name, plString::Format("0x%0*llX", digits, value));
}

void pfPrcHelper::endTag(bool isShort)
{
    if (!fInStartTag)
        throw hsBadParamException(__FILE__, __LINE__, "PRC start tag ended twice");
    fInStartTag = false;
    if (isShort) {
        fOpenTags.pop_back();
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
    if (fInStartTag) {
        endTag(true);
        return;
    }
    if (fOpenTags.empty())
        throw hsBadParamException(__FILE__, __LINE__, "PRC closing tag without an open element");
    std::string name = std::move(fOpenTags.back());
    fOpenTags.pop_back();
    indent();
    fBuffer += "</";
    fBuffer += name;
    put(">\n", 2);
}

void pfPrcHelper::writeText(const plString& text)
{
    if (fInStartTag)
        endTag();
    indent();
    fBuffer += Escape(text).str();
    put("\n", 1);
}

void pfPrcHelper::writeHexStream(size_t size, const uint8_t* data)
{
    // Two digits per byte from one table; the whole text is sized once.
    static const struct HexTable {
        char pairs[512];
        HexTable()
        {
            const char* digits = "0123456789ABCDEF";
            for (int i = 0; i < 256; ++i) {
                pairs[2 * i] = digits[i >> 4];
                pairs[2 * i + 1] = digits[i & 0xF];
            }
        }
    } table;
    if (fInStartTag)
        endTag();
    const size_t lineIndent = fOpenTags.size() * 4;
    const size_t kLine = 32;
    size_t offset = 0;
    while (offset < size) {
        // A block of lines at a time keeps the buffer near its flush size.
        size_t lines = (size - offset + kLine - 1) / kLine;
        if (lines > 2048)
            lines = 2048;
        size_t bytes = std::min(size - offset, lines * kLine);
        size_t at = fBuffer.size();
        fBuffer.resize(at + lines * (lineIndent + 1) + bytes * 2);
        char* out = &fBuffer[at];
        for (size_t line = 0; line < lines; ++line) {
            size_t n = std::min(kLine, size - offset);
            memset(out, ' ', lineIndent);
            out += lineIndent;
            for (size_t i = 0; i < n; ++i) {
                memcpy(out, table.pairs + 2 * data[offset + i], 2);
                out += 2;
            }
            *out++ = '\n';
            offset += n;
        }
        put("", 0);
    }
}

void pfPrcHelper::writeComment(const plString& text)
{
    if (fInStartTag)
        endTag();
    std::string body = IEscape(text, false).str();
    for (size_t at = body.find("--"); at != std::string::npos; at = body.find("--", at))
        body.replace(at, 2, "- -");
    if (!body.empty() && body.back() == '-')
        body += ' ';
    indent();
    fBuffer += "<!-- ";
    fBuffer += body;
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
    put(text.str());
}
