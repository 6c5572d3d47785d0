/*
 * Declares an editor with one widget for each field of a chronicle entry. fShown remembers what
 * the widgets last showed, and collectNode compares against it so that untouched fields keep their
 * stored values.
 */
#ifndef NODEWRIGHT_QVAULTCHRONICLENODE_H
#define NODEWRIGHT_QVAULTCHRONICLENODE_H

#include "QVaultNodeEdit.h"
#include "WidgetSnapshot.h"

class QLineEdit;
class QSpinBox;

/// The typed editor of chronicle entries: type, name and value.
class QVaultChronicleNode : public QVaultNodeEdit {
    Q_OBJECT

public:
    explicit QVaultChronicleNode(QWidget* parent = nullptr);

    QString editorTitle() const override;
    plVaultNode collectNode() override;

    QSpinBox* typeEdit() const { return fTypeEdit; }
    QLineEdit* nameEdit() const { return fNameEdit; }
    QLineEdit* valueEdit() const { return fValueEdit; }

protected:
    void IShowNode() override;

private:
    QSpinBox* fTypeEdit;
    QLineEdit* fNameEdit;
    QLineEdit* fValueEdit;
    WidgetSnapshot fShown;
};

#endif
