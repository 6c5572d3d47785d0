#ifndef NODEWRIGHT_QVAULTNODE_H
#define NODEWRIGHT_QVAULTNODE_H

#include "WidgetSnapshot.h"

#include "Vault/plVaultNode.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

/// The generic node editor ("Node Properties"): every field of a vault node
/// in its stored form. The node ID, the times and the blobs are shown but
/// not edited. Nothing reaches the node until `collectNode`, which writes
/// back only the fields the user changed, so showing and storing a node
/// leaves it exactly as it was.
class QVaultNode : public QWidget {
    Q_OBJECT

public:
    explicit QVaultNode(QWidget* parent = nullptr);
    ~QVaultNode() override;

    /// Writes the changed fields into the kept node and returns a copy.
    plVaultNode collectNode();
    /// The node last given to `setNode`, with what `collectNode` wrote.
    const plVaultNode& node() const { return fNode; }

public slots:
    void setNode(plVaultNode node);
    void typeChanged(int index);

signals:
    /// The user picked another node type.
    void typeModified();

private:
    void takeSnapshot();

    QLabel* fAutoTimeLabel;
    QLabel* fModifyTimeLabel;
    QLabel* fAgeTimeLabel;
    QLineEdit* fAgeNameEdit;
    QLineEdit* fAgeGuidEdit;
    QLineEdit* fCreatorEdit;
    QLineEdit* fOwnerEdit;
    QLineEdit* fGroupEdit;
    QCheckBox* fPermissions[6];
    QComboBox* fTypeCombo;
    QLineEdit* fInt32Edits[4];
    QLineEdit* fUInt32Edits[4];
    QLineEdit* fString64Edits[6];
    QLineEdit* fIString64Edits[2];
    QPlainTextEdit* fTextEdits[2];
    QLabel* fBlob1Label;
    QLabel* fBlob2Label;
    plVaultNode fNode;
    bool fLoading = false;
    WidgetSnapshot fShown;
};

#endif
