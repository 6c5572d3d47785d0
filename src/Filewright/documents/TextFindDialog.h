#ifndef FILEWRIGHT_TEXTFINDDIALOG_H
#define FILEWRIGHT_TEXTFINDDIALOG_H

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QPlasmaTextDoc;

/// The modeless Find and Replace dialog of a text document. At most one is
/// open in the whole program; it deletes itself when closed and leaves its
/// texts and options to the next one.
///
/// In replace mode the first successful find turns it from searching into
/// replacing: from then on "Replace" replaces the match and moves to the
/// next one, and "Skip" only moves on.
class TextFindDialog : public QDialog {
    Q_OBJECT

public:
    TextFindDialog(QPlasmaTextDoc* document, bool replace);
    ~TextFindDialog() override;

    /// The dialog open now, or null.
    static TextFindDialog* openDialog();

    QLineEdit* searchEdit() const { return fSearch; }
    QLineEdit* replacementEdit() const { return fReplacement; }
    QCheckBox* regexBox() const { return fRegex; }
    QCheckBox* caseBox() const { return fCaseSensitive; }
    QCheckBox* wordBox() const { return fWholeWord; }
    QCheckBox* upBox() const { return fReverse; }
    QPushButton* findButton() const { return fFindButton; }
    QPushButton* replaceAllButton() const { return fReplaceAllButton; }
    QPushButton* skipButton() const { return fSkipButton; }

private slots:
    void handleFind();
    void handleSkip();
    void handleReplaceAll();

private:
    void reportNotFound();

    QPlasmaTextDoc* fDocument;
    QLineEdit* fSearch;
    QLineEdit* fReplacement = nullptr;
    QCheckBox* fRegex;
    QCheckBox* fCaseSensitive;
    QCheckBox* fWholeWord;
    QCheckBox* fReverse;
    QPushButton* fFindButton;
    QPushButton* fReplaceAllButton = nullptr;
    QPushButton* fSkipButton = nullptr;
};

#endif
