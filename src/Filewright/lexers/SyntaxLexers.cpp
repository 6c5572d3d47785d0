/*
 * Maps a syntax mode number to a newly allocated lexer in one switch, so a new mode needs a case
 * here as well as a number in the enum.
 */
#include "SyntaxLexers.h"

#include "QsciLexerFX.h"
#include "QsciLexerFni.h"
#include "QsciLexerHexIsle.h"
#include "QsciLexerPlasmaPython.h"
#include "QsciLexerSDL.h"

#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerxml.h>

QsciLexer* createSyntaxLexer(int syntax, QObject* parent)
{
    switch (syntax) {
    case StxPython:
        return new QsciLexerPlasmaPython(parent);
    case StxIni:
        return new QsciLexerProperties(parent);
    case StxXML:
        return new QsciLexerXML(parent);
    case StxSDL:
        return new QsciLexerSDL(parent);
    case StxConsole:
        return new QsciLexerFni(parent);
    case StxHex:
        return new QsciLexerHexIsle(parent);
    case StxFX:
        return new QsciLexerFX(parent);
    // The parameter is a plain int, so callers must be ready for null.
    default:
        return nullptr;
    }
}
