#ifndef FILEWRIGHT_STYLERUN_H
#define FILEWRIGHT_STYLERUN_H

#include <QByteArray>

#include <vector>

class QsciLexerCustom;
class QsciScintilla;

/// The bytes of one range of a document and the styles the game lexers
/// give them. `colourTo` gives every byte from the end of the previous run
/// up to and including a position one style, as the editing component's
/// lexers do; `apply` hands the finished styles to the editor.
class StyleRun {
public:
    StyleRun(QsciScintilla* editor, int start, int end);

    int start() const { return fStart; }
    int end() const { return fEnd; }
    /// A byte of the document; 0 outside it. Bytes beyond the range are read
    /// from the editor.
    char at(int pos) const;
    int documentLength() const { return fDocLength; }
    /// The style given to a byte of the range so far, else the editor's.
    int styleAt(int pos) const;

    void colourTo(int pos, int style);
    int styledEnd() const { return fStyledEnd; }
    void apply(QsciLexerCustom* lexer) const;

    /// Fold words of lines, read and written through the editor.
    int lineOf(int pos) const;
    int foldLevel(int line) const;
    void setFoldLevel(int line, int level) const;

private:
    QsciScintilla* fEditor;
    int fStart;
    int fEnd;
    int fDocLength;
    int fStyledEnd;
    QByteArray fBytes;
    std::vector<unsigned char> fStyles;
};

/// Fold levels as the editing component keeps them.
enum FoldFlags {
    kFoldBase = 0x400,
    kFoldWhite = 0x1000,
    kFoldHeader = 0x2000,
    kFoldNumberMask = 0x0FFF,
};

/// The line frame of the line-based game lexers: the range is cut into
/// lines of at most 1023 bytes (a longer line is styled as several), each
/// passed with its bytes, their count, the position of its first byte and
/// of its last.
template <typename LineFunction> void colouriseLines(StyleRun& run, LineFunction line)
{
    char buffer[1024];
    int count = 0;
    int lineStart = run.start();
    for (int pos = run.start(); pos < run.end(); ++pos) {
        const char ch = run.at(pos);
        buffer[count++] = ch;
        const bool lineEnd = ch == '\n' || (ch == '\r' && run.at(pos + 1) != '\n');
        if (lineEnd || count == 1023) {
            buffer[count] = 0;
            line(buffer, count, lineStart, pos);
            count = 0;
            lineStart = pos + 1;
        }
    }
    if (count > 0) {
        buffer[count] = 0;
        line(buffer, count, lineStart, run.end() - 1);
    }
}

/// The space and the characters 9 to 13.
inline bool isLexBlank(char ch)
{
    return ch == ' ' || (ch >= 9 && ch <= 13);
}

/// colouriseLines for the game files whose lines may be '#' comments: a
/// line of blanks only takes `blankStyle` and one whose first other byte is
/// '#' `commentStyle`; every other line is passed on as by colouriseLines,
/// with the index of its first byte that is not blank as well.
template <typename LineFunction>
void colouriseCommentedLines(StyleRun& run, int blankStyle, int commentStyle, LineFunction line)
{
    colouriseLines(run, [&](const char* bytes, int count, int first, int last) {
        int i = 0;
        while (i < count && isLexBlank(bytes[i]))
            ++i;
        if (i == count)
            run.colourTo(last, blankStyle);
        else if (bytes[i] == '#')
            run.colourTo(last, commentStyle);
        else
            line(bytes, count, first, last, i);
    });
}

#endif
