#ifndef NODEWRIGHT_QVAULTPLAYERINFONODE_H
#define NODEWRIGHT_QVAULTPLAYERINFONODE_H

#include "QVaultNodeEdit.h"
#include "WidgetSnapshot.h"

class QLineEdit;
class QSpinBox;

/// The typed editor of player-info nodes: the player's name and node ID,
/// with a link that subscribes to the player.
class QVaultPlayerInfoNode : public QVaultNodeEdit {
    Q_OBJECT

public:
    explicit QVaultPlayerInfoNode(QWidget* parent = nullptr);

    QString editorTitle() const override;
    plVaultNode collectNode() override;

    QLineEdit* nameEdit() const { return fNameEdit; }
    QSpinBox* idEdit() const { return fIdEdit; }

public slots:
    /// Asks the main window to show the player node.
    void subscribePlayer();

protected:
    void IShowNode() override;

private:
    QLineEdit* fNameEdit;
    QSpinBox* fIdEdit;
    WidgetSnapshot fShown;
};

#endif
