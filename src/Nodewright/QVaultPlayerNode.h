/*
 * Declares an editor whose three line edits are created in the constructor, filled by `IShowNode`
 * and read by `collectNode`. The accessors hand out the live widgets, so text set through them
 * counts as an edit at the next collect.
 */
#ifndef NODEWRIGHT_QVAULTPLAYERNODE_H
#define NODEWRIGHT_QVAULTPLAYERNODE_H

#include "QVaultNodeEdit.h"
#include "WidgetSnapshot.h"

class QLineEdit;

/// The typed editor of player nodes: name, avatar shape and account UUID.
class QVaultPlayerNode : public QVaultNodeEdit {
    Q_OBJECT

public:
    explicit QVaultPlayerNode(QWidget* parent = nullptr);

    QString editorTitle() const override;
    plVaultNode collectNode() override;

    QLineEdit* nameEdit() const { return fNameEdit; }
    QLineEdit* shapeEdit() const { return fShapeEdit; }
    QLineEdit* uuidEdit() const { return fUuidEdit; }

protected:
    void IShowNode() override;

private:
    QLineEdit* fNameEdit;
    QLineEdit* fShapeEdit;
    QLineEdit* fUuidEdit;
    WidgetSnapshot fShown;
};

#endif
