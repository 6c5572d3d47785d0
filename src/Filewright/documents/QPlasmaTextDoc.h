#ifndef FILEWRIGHT_QPLASMATEXTDOC_H
#define FILEWRIGHT_QPLASMATEXTDOC_H

#include "QPlasmaDocument.h"
#include "TextEncoding.h"
#include "lexers/SyntaxLexers.h"

class QsciLexer;
class QsciScintilla;

/// The document of every text-like game file: age and ini files, console
/// scripts, shaders, levels, localisation and subtitles, Python, state
/// descriptions, logs and plain text, in a QScintilla editor.
///
/// A file is read in the encoding its byte-order mark names, plain or
/// through the engine's encrypted stream (asking for the key of key-based
/// files); `.elf` logs are read through the log reader and stay read-only
/// until saved under another name. Saving writes the text back in the
/// document's encoding and encryption, through a temporary file that
/// replaces the old one only when complete.
///
/// A document whose text and encoding are as loaded saves the file's own
/// bytes, also where the editor cannot show them (bytes the encoding cannot
/// decode, a cut last unit). Once such a document is changed, the first save
/// that would replace those bytes asks the user first.
class QPlasmaTextDoc : public QPlasmaDocument {
    Q_OBJECT

public:
    explicit QPlasmaTextDoc(QWidget* parent);

    QsciScintilla* editor() const { return fEditor; }
    int syntax() const { return fSyntax; }
    int encoding() const { return fEncoding; }

    /// The editor's whole text, NUL characters included.
    QString documentText() const;
    /// Replaces the editor's whole text (also of a read-only editor).
    void setDocumentText(const QString& text);
    /// What a save writes before any encryption: the loaded bytes while the
    /// text and encoding are as loaded, else the mark and the encoded text.
    QByteArray fileBytes() const;

    bool mustSaveAs() const override;

    bool canCut() const override;
    bool canCopy() const override;
    bool canPaste() const override;
    bool canDelete() const override;
    bool canSelectAll() const override;
    bool canUndo() const override;
    bool canRedo() const override;

    bool loadFile(const QString& filename) override;
    bool saveTo(const QString& filename) override;

    void setSyntax(int syntax);
    /// The encoding of the next save; the text is not converted.
    void setEncoding(int encoding);
    /// StxIni when a line begins with '[', else StxConsole.
    int guessIniSyntax() const;

public slots:
    void updateSettings() override;
    void performCut() override;
    void performCopy() override;
    void performPaste() override;
    void performDelete() override;
    void performSelectAll() override;
    void performUndo() override;
    void performRedo() override;

    void expandAll();
    void collapseAll();
    void textFind();
    void textFindNext();
    void textReplace();
    bool onFind(const QString& text, bool regex, bool cs, bool wo, bool reverse);
    void onReplace(const QString& newText);
    bool onReplaceAll(const QString& text, bool regex, bool cs, bool wo, const QString& newText);

private slots:
    void adjustLineNumbers();

private:
    bool readFile(const QString& filename);
    bool writeFile(const QString& filename, const uint32_t key[4], const QByteArray& bytes);
    void keepBytesTheEditorLoses(const QByteArray& bytes);
    void forgetKeptBytes();
    bool keptBytesChange() const;
    bool confirmLosingKeptBytes();
    QFont editorFont() const;
    void applyBraceStyles();
    QsciLexer* lexerFor(int syntax) const;
    void openFindDialog(bool replace);

    QsciScintilla* fEditor;
    int fSyntax = StxNone;
    int fEncoding = TypeAnsi;
    bool fLineNumbers = false;
    bool fLexersBuilt = false;
    // The loaded bytes, kept only when the editor's text does not encode
    // back to them (never for an empty file, which always does), with the
    // text and encoding they were shown as.
    QByteArray fKeptBytes;
    QString fKeptText;
    int fKeptEncoding = TypeAnsi;
    bool fLossAccepted = false;
    QsciLexer* fLexerFNI = nullptr;
    QsciLexer* fLexerFX = nullptr;
    QsciLexer* fLexerHEX = nullptr;
    QsciLexer* fLexerINI = nullptr;
    QsciLexer* fLexerPY = nullptr;
    QsciLexer* fLexerSDL = nullptr;
    QsciLexer* fLexerXML = nullptr;
};

#endif
