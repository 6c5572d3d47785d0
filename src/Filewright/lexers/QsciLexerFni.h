#ifndef FILEWRIGHT_QSCILEXERFNI_H
#define FILEWRIGHT_QSCILEXERFNI_H

#include <Qsci/qscilexercustom.h>

/// Console scripts (".fni", ".cfg"): comments, command groups before each
/// '.', the console command and its arguments.
class QsciLexerFni : public QsciLexerCustom {
    Q_OBJECT

public:
    enum {
        Default = 0,
        Comment = 1,
        CommandGroup = 2,
        ConsoleCommand = 3,
        Operator = 4,
    };

    explicit QsciLexerFni(QObject* parent = nullptr);

    const char* language() const override { return "Fni"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    const char* wordCharacters() const override;
    void styleText(int start, int end) override;
};

#endif
