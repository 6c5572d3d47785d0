#ifndef KORVANE_PFPRCHELPER_H
#define KORVANE_PFPRCHELPER_H

#include "Util/plString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class hsStream;

/// Writes PRC text, the XML form of engine objects, to a stream.
///
/// The text is UTF-8 XML with four-space indentation, one element or
/// comment per line; the same objects always give the same bytes. Numbers
/// are written so that they read back exactly (floats with 9 significant
/// digits, doubles with 17). Attribute values and text are escaped; bytes
/// that are not valid UTF-8 and control characters other than tab, line
/// feed and carriage return (which XML cannot carry) become U+FFFD.
///
/// Writing an element:
///     prc->startTag("plFoo");
///     prc->writeParam("Name", name);
///     prc->endTag();          // or endTag(true) for an empty <plFoo .../>
///     ... children ...
///     prc->closeTag();
class pfPrcHelper {
public:
    /// Exclude flags: what the writer leaves out.
    enum Exclude : unsigned {
        kExcludeTextureData = 0x1, // mipmap pixel data
        kExcludeVertexData = 0x2, // drawable and vertex-buffer data
    };

    explicit pfPrcHelper(hsStream* S);
    /// Closes any element left open.
    ~pfPrcHelper();
    pfPrcHelper(const pfPrcHelper&) = delete;
    pfPrcHelper& operator=(const pfPrcHelper&) = delete;

    /// Sets the exclude flags (kExclude... or'ed together), before writing.
    void exclude(unsigned flags) { fExclude = flags; }
    unsigned getExclude() const { return fExclude; }
    bool isExcluded(unsigned flag) const { return (fExclude & flag) != 0; }

    /// Opens "<name" on a new, indented line.
    void startTag(const char* name);
    void writeParam(const char* name, const plString& value);
    void writeParam(const char* name, const char* value);
    void writeParam(const char* name, int value);
    void writeParam(const char* name, unsigned int value);
    void writeParam(const char* name, long value);
    void writeParam(const char* name, unsigned long value);
    void writeParam(const char* name, long long value);
    void writeParam(const char* name, unsigned long long value);
    void writeParam(const char* name, float value);
    void writeParam(const char* name, double value);
    void writeParam(const char* name, bool value);
    /// "0x" and at least `digits` upper-case hexadecimal digits.
    void writeParamHex(const char* name, unsigned long long value, int digits);
    /// Ends the start tag: ">" (the element stays open) or, with isShort,
    /// "/>" (the element is complete).
    void endTag(bool isShort = false);
    /// startTag and endTag in one.
    void writeSimpleTag(const char* name, bool isShort = false);
    /// Closes the innermost open element.
    void closeTag();

    /// Escaped text content on its own indented line.
    void writeText(const plString& text);
    /// Bytes as upper-case hexadecimal, 32 bytes to an indented line.
    void writeHexStream(size_t size, const uint8_t* data);
    /// "<!-- text -->" on its own line ("--" in the text becomes "- -").
    void writeComment(const plString& text);
    /// An empty line.
    void writeNewline();
    /// Writes text exactly as given.
    void directWrite(const plString& text);

    /// Escapes text for an attribute value or element content.
    static plString Escape(const plString& text);
    /// Text of a float or double that reads back to the same value.
    static plString FormatFloat(float value);
    static plString FormatDouble(double value);

    hsStream* getStream() const { return fStream; }

private:
    /// The text not yet handed to the stream. Unlike a string it grows
    /// without filling what it adds, since every byte is written at once.
    class Buffer {
    public:
        Buffer();
        size_t size() const { return fSize; }
        bool empty() const { return fSize == 0; }
        const char* data() const { return fData.get(); }
        void clear() { fSize = 0; }
        /// Counts n more bytes and returns where they go.
        char* extend(size_t n)
        {
            if (n > fCapacity - fSize)
                grow(n);
            char* at = fData.get() + fSize;
            fSize += n;
            return at;
        }
        void append(const char* text, size_t n) { memcpy(extend(n), text, n); }
        void append(const char* text) { append(text, strlen(text)); }
        void push_back(char c) { *extend(1) = c; }

    private:
        void grow(size_t n);
        std::unique_ptr<char[]> fData;
        size_t fSize = 0;
        size_t fCapacity = 0;
    };

    /// Appends ` name="value"` to the open start tag, the value as given.
    void appendParam(const char* name, const char* value, size_t len, bool escape);
    void indent();
    void put(const char* text, size_t len);
    void put(const std::string& text) { put(text.data(), text.size()); }

    hsStream* fStream;
    unsigned fExclude = 0;
    // The names of the open elements, back to back, and where each begins:
    // one buffer instead of a string for every element.
    std::string fTagNames;
    std::vector<size_t> fTagStarts;
    bool fInStartTag = false;
    Buffer fBuffer;
};

#endif
