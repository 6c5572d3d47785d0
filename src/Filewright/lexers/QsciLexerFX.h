#ifndef FILEWRIGHT_QSCILEXERFX_H
#define FILEWRIGHT_QSCILEXERFX_H

#include <Qsci/qscilexercpp.h>

/// Shader effect files (".fx"): the C++ lexer with the shader language's
/// functions, types and effect-state words.
class QsciLexerFX : public QsciLexerCPP {
    Q_OBJECT

public:
    explicit QsciLexerFX(QObject* parent = nullptr);

    const char* language() const override { return "FX"; }
    const char* keywords(int set) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
};

#endif
