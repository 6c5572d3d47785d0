/*
 * Declares a QScintilla custom lexer: the editor asks styleText to colour a range and asks the
 * description and default overrides how a style looks. Its one setting, fFoldCompact, is reached
 * through foldCompact and setFoldCompact and is carried to and from QSettings by the two property
 * methods.
 */
#ifndef FILEWRIGHT_QSCILEXERHEXISLE_H
#define FILEWRIGHT_QSCILEXERHEXISLE_H

#include <Qsci/qscilexercustom.h>

/// Hex Isle level files (".hex"): sections, keys and their values; a
/// "[Name]" line opens a fold that its "[End..." line closes.
class QsciLexerHexIsle : public QsciLexerCustom {
    Q_OBJECT

public:
    // These numbers are the style arguments of the overrides below. StyleRun keeps the low five
    // bits of a style, so they must stay under 32.
    enum {
        Default = 0,
        Comment = 1,
        Section = 2,
        Assignment = 3,
        DefaultValue = 4,
        Key = 5,
        Number = 6,
        String = 7,
        Keyword = 8,
    };

    explicit QsciLexerHexIsle(QObject* parent = nullptr);

    const char* language() const override { return "HexIsle"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    bool defaultEolFill(int style) const override;
    QFont defaultFont(int style) const override;
    void refreshProperties() override;
    const char* wordCharacters() const override;
    void styleText(int start, int end) override;

    bool foldCompact() const { return fFoldCompact; }

public slots:
    virtual void setFoldCompact(bool fold);

protected:
    bool readProperties(QSettings& qs, const QString& prefix) override;
    bool writeProperties(QSettings& qs, const QString& prefix) const override;

private:
    void fold(class StyleRun& run);

    bool fFoldCompact = true;
};

#endif
