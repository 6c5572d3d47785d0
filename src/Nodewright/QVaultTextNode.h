#ifndef NODEWRIGHT_QVAULTTEXTNODE_H
#define NODEWRIGHT_QVAULTTEXTNODE_H

#include "QVaultNodeEdit.h"
#include "WidgetSnapshot.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

/// The typed editor of text notes: title, note type and contents.
class QVaultTextNode : public QVaultNodeEdit {
    Q_OBJECT

public:
    explicit QVaultTextNode(QWidget* parent = nullptr);

    QString editorTitle() const override;
    plVaultNode collectNode() override;

    QLineEdit* titleEdit() const { return fTitleEdit; }
    QComboBox* typeCombo() const { return fTypeCombo; }
    QPlainTextEdit* contentsEdit() const { return fContentsEdit; }

    /// The text note type names, by Int32_1.
    static const QStringList& noteTypeNames();

protected:
    void IShowNode() override;

private:
    QLineEdit* fTitleEdit;
    QComboBox* fTypeCombo;
    QPlainTextEdit* fContentsEdit;
    WidgetSnapshot fShown;
};

#endif
