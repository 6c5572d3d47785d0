#ifndef FILEWRIGHT_QSCILEXERPLASMAPYTHON_H
#define FILEWRIGHT_QSCILEXERPLASMAPYTHON_H

#include <Qsci/qscilexerpython.h>

class QsciScintilla;

/// Python as the game engine writes it: QScintilla's Python lexer with the
/// built-in constants as their own keyword set (style 14) and the names of
/// the engine's Python interface ("Plasma API") marked in purple.
///
/// The API names are a sub-style of identifiers, so they are only given to
/// identifiers that no keyword, class or function rule claimed.
class QsciLexerPlasmaPython : public QsciLexerPython {
    Q_OBJECT

public:
    enum { BuiltInConstant = 14 };

    explicit QsciLexerPlasmaPython(QObject* parent = nullptr);

    const char* keywords(int set) const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    QColor defaultPaper(int style) const override;

    /// The engine API names, joined by single blanks.
    static const char* apiWords();
    /// Sets up the API style in `editor`, which must have this lexer
    /// attached; the style number, or -1 when the editor offers none.
    int applyApiStyle(QsciScintilla* editor) const;
    /// The style number the API names get in an editor set up by
    /// applyApiStyle.
    static int apiStyle(QsciScintilla* editor);
};

#endif
