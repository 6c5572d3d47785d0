#include "SyntaxLexers.h"

#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexerxml.h>

QsciLexer* createSyntaxLexer(int syntax, QObject* parent)
{
    switch (syntax) {
    case StxPython:
        return new QsciLexerPython(parent);
    case StxIni:
        return new QsciLexerProperties(parent);
    case StxXML:
        return new QsciLexerXML(parent);
    case StxSDL:
    case StxConsole:
    case StxHex:
    case StxFX:
        // The game's own languages get their lexers here.
        return nullptr;
    default:
        return nullptr;
    }
}
