/*
 * Declares an editor with two check boxes and a line edit over the inherited fNode. IShowNode
 * fills them and records their state in fShown; collectNode writes the ones that differ from that
 * record and returns the node.
 */
#ifndef NODEWRIGHT_QVAULTLINKNODE_H
#define NODEWRIGHT_QVAULTLINKNODE_H

#include "QVaultNodeEdit.h"
#include "WidgetSnapshot.h"

class QCheckBox;
class QLineEdit;

/// The typed editor of age link nodes: the link flags and spawn points.
class QVaultLinkNode : public QVaultNodeEdit {
    Q_OBJECT

public:
    explicit QVaultLinkNode(QWidget* parent = nullptr);

    QString editorTitle() const override;
    plVaultNode collectNode() override;

    QCheckBox* unlockedBox() const { return fUnlockedBox; }
    QCheckBox* volatileBox() const { return fVolatileBox; }
    QLineEdit* spawnPointsEdit() const { return fSpawnPointsEdit; }

protected:
    void IShowNode() override;

private:
    QCheckBox* fUnlockedBox;
    QCheckBox* fVolatileBox;
    QLineEdit* fSpawnPointsEdit;
    WidgetSnapshot fShown;
};

#endif
