#ifndef FILEWRIGHT_OPTIONSDIALOG_H
#define FILEWRIGHT_OPTIONSDIALOG_H

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

/// "Filewright Preferences": the programs Filewright starts for pages, the
/// vault and images, and the text editor's options (the `Sci*` keys the
/// text documents read). Nothing is written unless OK passes the check of
/// the three program paths.
class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget* parent);

    /// The default program names, without the ".exe" of Windows.
    static const char* const kDefaultPrpEditor;
    static const char* const kDefaultVaultEditor;

private slots:
    void onSave();
    void onBrowsePrpEditor();
    void onBrowseVaultEditor();
    void onBrowseImageEditor();
    void onSetFont();

private:
    void browse(QLineEdit* edit, const QString& caption);

    QLineEdit* fPrpEditorPath;
    QLineEdit* fVaultEditorPath;
    QLineEdit* fImageEditorPath;
    QCheckBox* fSciMargin;
    QCheckBox* fSciFoldMargin;
    QCheckBox* fSciLineNumberMargin;
    QCheckBox* fSciUseSpaces;
    QCheckBox* fSciAutoIndent;
    QCheckBox* fSciIndentGuides;
    QCheckBox* fSciShowWhitespace;
    QCheckBox* fSciLongLineMark;
    QLineEdit* fSciTabWidth;
    QLineEdit* fSciLongLineSize;
    QPushButton* fSciFont;
};

#endif
