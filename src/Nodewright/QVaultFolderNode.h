#ifndef NODEWRIGHT_QVAULTFOLDERNODE_H
#define NODEWRIGHT_QVAULTFOLDERNODE_H

#include "QVaultNodeEdit.h"
#include "WidgetSnapshot.h"

class QComboBox;
class QLineEdit;

/// The typed editor of folders (and, through its subclasses, of
/// player-info lists and age-info lists): folder type and name.
class QVaultFolderNode : public QVaultNodeEdit {
    Q_OBJECT

public:
    explicit QVaultFolderNode(QWidget* parent = nullptr);

    QString editorTitle() const override;
    plVaultNode collectNode() override;

    QComboBox* typeCombo() const { return fTypeCombo; }
    QLineEdit* nameEdit() const { return fNameEdit; }

protected:
    void IShowNode() override;

private:
    QComboBox* fTypeCombo;
    QLineEdit* fNameEdit;
    WidgetSnapshot fShown;
};

#endif
