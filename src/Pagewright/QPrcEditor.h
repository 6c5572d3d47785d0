#ifndef PAGEWRIGHT_QPRCEDITOR_H
#define PAGEWRIGHT_QPRCEDITOR_H

#include "QCreatable.h"

class QAction;
class QsciLexerXML;
class QsciScintilla;

/// Shows any object as PRC text and compiles edited text back into the same
/// object. Unlike the other forms it never writes back on close: it asks
/// first when its text has changes that were not compiled.
class QPrcEditor : public QCreatable {
    Q_OBJECT

public:
    QPrcEditor(plCreatable* object, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(500, 400); }
    /// Saving a page does not compile the text.
    void commitEdits() override { }

    bool canCut() const;
    bool canCopy() const;
    bool canPaste() const;
    bool canDelete() const;
    bool canSelectAll() const { return true; }
    bool canUndo() const;
    bool canRedo() const;

    bool isDirty() const { return fDirty; }
    bool hasUnwrittenEdits() const override { return fDirty; }
    QsciScintilla* editor() const { return fEditor; }
    QAction* compileAction() const { return fCompileAction; }
    bool lineNumbersShown() const { return fLineNumbers; }

signals:
    void statusChanged();

public slots:
    void updateSettings();
    void performCut();
    void performCopy();
    void performPaste();
    void performDelete();
    void performSelectAll();
    void performUndo();
    void performRedo();
    /// Parses the text into the object; on success regenerates the text.
    void compilePrc();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void adjustLineNumbers();
    void onDirty();
    void onClean();

private:
    /// Regenerates the text from the object and makes it the clean state.
    void loadText();
    /// The matched- and unmatched-brace styles take font (Scintilla styles them apart).
    void setBraceFonts(const QFont& font);

    QsciScintilla* fEditor;
    QsciLexerXML* fLexer = nullptr;
    QAction* fCompileAction;
    bool fDirty = false;
    bool fLexerMadeHere = false;
    bool fLineNumbers = false;
};

#endif
