#include "SciFolding.h"

#include <Qsci/qsciscintilla.h>

void foldAllLevels(QsciScintilla* editor, bool expand)
{
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    const long lines = editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line) {
        const long level = editor->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, line);
        if (!(level & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG))
            continue;
        editor->SendScintilla(QsciScintillaBase::SCI_SETFOLDEXPANDED, line, expand ? 1L : 0L);
        const long last = editor->SendScintilla(QsciScintillaBase::SCI_GETLASTCHILD, line, -1L);
        if (last <= line)
            continue;
        // Unfolding shows every line of the block: nested headers are
        // unfolded as the loop reaches them. Folding hides the block below
        // the header; nested headers inside are marked folded as well.
        editor->SendScintilla(
            expand ? QsciScintillaBase::SCI_SHOWLINES : QsciScintillaBase::SCI_HIDELINES, line + 1,
            last);
    }
}
