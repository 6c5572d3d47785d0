#ifndef FILEWRIGHT_SYNTAXLEXERS_H
#define FILEWRIGHT_SYNTAXLEXERS_H

class QObject;
class QsciLexer;

/// Syntax modes of text documents, numbered as the Syntax menu lists them.
enum SyntaxMode {
    StxNone = 0,
    StxPython = 1,
    StxSDL = 2,
    StxIni = 3,
    StxConsole = 4,
    StxXML = 5,
    StxHex = 6,
    StxFX = 7,
};

/// The lexer that colours a syntax mode, made with `parent` as its Qt
/// parent, or null when the mode has no colouring (StxNone and numbers
/// outside the modes). A Python lexer also needs
/// `QsciLexerPlasmaPython::applyApiStyle` once it is attached.
/// Every text document builds its lexers here and nowhere else.
QsciLexer* createSyntaxLexer(int syntax, QObject* parent);

#endif
