/*
 * Buffers a style for the bytes of one range and sends them to the editor in a single pass.
 * colourTo moves fStyledEnd forward, styleAt uses the buffer below that mark, and apply sends what
 * lies below it, so colouring must reach the last byte before apply. Fold words skip the buffer
 * and go straight to the editor.
 */
#include "StyleRun.h"

#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>

StyleRun::StyleRun(QsciScintilla* editor, int start, int end)
    : fEditor(editor)
    , fStart(start)
    , fEnd(end)
    , fStyledEnd(start)
{
    fDocLength = static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    if (fEnd > fDocLength)
        fEnd = fDocLength;
    if (fStart > fEnd)
        fStart = fEnd;
    fStyledEnd = fStart;
    fBytes = editor->bytes(fStart, fEnd);
    if (fBytes.size() > fEnd - fStart)
        fBytes.truncate(fEnd - fStart); // bytes() adds a terminating zero
    fStyles.assign(static_cast<size_t>(fEnd - fStart), 0);
}

char StyleRun::at(int pos) const
{
    if (pos >= fStart && pos < fEnd && pos - fStart < fBytes.size())
        return fBytes.at(pos - fStart);
    if (pos < 0 || pos >= fDocLength)
        return 0;
    return static_cast<char>(fEditor->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, pos));
}

int StyleRun::styleAt(int pos) const
{
    // A byte not yet coloured still reports the style it has in the editor.
    if (pos >= fStart && pos < fStyledEnd)
        return fStyles[static_cast<size_t>(pos - fStart)];
    if (pos < 0 || pos >= fDocLength)
        return 0;
    return static_cast<int>(fEditor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos)) & 31;
}

void StyleRun::colourTo(int pos, int style)
{
    // Lets a lexer that steps over two bytes at once name a position past the end.
    if (pos >= fEnd)
        pos = fEnd - 1;
    while (fStyledEnd <= pos) {
        fStyles[static_cast<size_t>(fStyledEnd - fStart)] = static_cast<unsigned char>(style & 31);
        ++fStyledEnd;
    }
}

void StyleRun::apply(QsciLexerCustom* lexer) const
{
    lexer->startStyling(fStart);
    size_t i = 0;
    const size_t count = static_cast<size_t>(fStyledEnd - fStart);
    while (i < count) {
        size_t j = i + 1;
        // Equal neighbours go out in one call: styles 5 5 5 0 become lengths 3 and 1.
        while (j < count && fStyles[j] == fStyles[i])
            ++j;
        lexer->setStyling(static_cast<int>(j - i), fStyles[i]);
        i = j;
    }
}

int StyleRun::lineOf(int pos) const
{
    return static_cast<int>(fEditor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos));
}

int StyleRun::foldLevel(int line) const
{
    return static_cast<int>(fEditor->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, line));
}

void StyleRun::setFoldLevel(int line, int level) const
{
    if (foldLevel(line) != level)
        fEditor->SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, line, level);
}
