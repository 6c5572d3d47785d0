/*
 * Declares a custom lexer whose styleText colours a range and then has fold turn the finished
 * styles into line levels. Two switches steer the folding, and the remaining overrides tell the
 * editor about words, looks and block marks.
 */
#ifndef FILEWRIGHT_QSCILEXERSDL_H
#define FILEWRIGHT_QSCILEXERSDL_H

#include <Qsci/qscilexercustom.h>

/// State-description files (".sdl"): keywords, variable types, special
/// words, strings, numbers, comments; braces (and, when asked, block
/// comments) fold.
class QsciLexerSDL : public QsciLexerCustom {
    Q_OBJECT

public:
    // styleText resets a stored style above SpecialKeyword to Default, so a style numbered past it
    // would not carry over from one styled range to the next.
    enum {
        Default = 0,
        CommentLine = 1,
        DoubleQuotedString = 2,
        SingleQuotedString = 3,
        Number = 4,
        Keyword = 5,
        CommentBlock = 6,
        Operator = 7,
        Identifier = 8,
        UnclosedString = 9,
        TypeKeyword = 10,
        Comment = 11,
        SpecialKeyword = 12,
    };

    explicit QsciLexerSDL(QObject* parent = nullptr);

    const char* language() const override { return "SDL"; }
    QStringList autoCompletionWordSeparators() const override;
    const char* blockEnd(int* style = nullptr) const override;
    const char* blockStart(int* style = nullptr) const override;
    const char* blockStartKeyword(int* style = nullptr) const override;
    // Brace matching considers braces in this style, which leaves out those inside strings and
    // comments.
    int braceStyle() const override { return Operator; }
    const char* keywords(int set) const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    bool defaultEolFill(int style) const override;
    QFont defaultFont(int style) const override;
    QColor defaultPaper(int style) const override;
    void refreshProperties() override;
    const char* wordCharacters() const override;
    void styleText(int start, int end) override;

    bool foldComments() const { return fFoldComments; }
    bool foldCompact() const { return fFoldCompact; }

public slots:
    virtual void setFoldComments(bool fold);
    virtual void setFoldCompact(bool fold);

protected:
    bool readProperties(QSettings& qs, const QString& prefix) override;
    bool writeProperties(QSettings& qs, const QString& prefix) const override;

private:
    void fold(class StyleRun& run);

    // readProperties repeats these two starting values as its fallbacks for missing settings, so
    // change them together.
    bool fFoldComments = false;
    bool fFoldCompact = true;
};

#endif
