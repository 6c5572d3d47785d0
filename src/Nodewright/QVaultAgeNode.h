/*
 * Declares a one-field editor over the inherited fNode: IShowNode fills the field and records it
 * in fShown, and collectNode stores the text only if it differs from that record.
 */
#ifndef NODEWRIGHT_QVAULTAGENODE_H
#define NODEWRIGHT_QVAULTAGENODE_H

#include "QVaultNodeEdit.h"
#include "WidgetSnapshot.h"

class QLineEdit;

/// The typed editor of age nodes: the age instance GUID.
class QVaultAgeNode : public QVaultNodeEdit {
    Q_OBJECT

public:
    explicit QVaultAgeNode(QWidget* parent = nullptr);

    QString editorTitle() const override;
    plVaultNode collectNode() override;

    QLineEdit* guidEdit() const { return fGuidEdit; }

protected:
    void IShowNode() override;

private:
    QLineEdit* fGuidEdit;
    WidgetSnapshot fShown;
};

#endif
