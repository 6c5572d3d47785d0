/*
 * Edits a folder node's type, stored in Int32_1, through a combo box and its name, stored in
 * String64_1, through a line edit. folderTypeIndex turns the stored type into a row when a node is
 * shown. folderTypeAt turns the row back into a type when it is collected, but only if the row has
 * changed since the last snapshot.
 */
#include "QVaultFolderNode.h"

#include "NodeNames.h"
#include "StringConvert.h"

#include "Vault/plVaultFolderNode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QVaultFolderNode::QVaultFolderNode(QWidget* parent)
    : QVaultNodeEdit(parent)
{
    QGridLayout* layout = makeEditorGrid();
    fTypeCombo = new QComboBox(this);
    // The row order has to match folderTypeIndex and folderTypeAt, which translate between rows
    // and stored types.
    fTypeCombo->addItems(folderTypeNames());
    fNameEdit = makeLineEdit();
    layout->addWidget(new QLabel(tr("Folder Type:"), this), 0, 0);
    layout->addWidget(fTypeCombo, 0, 1);
    layout->addWidget(new QLabel(tr("Folder Name:"), this), 1, 0);
    layout->addWidget(fNameEdit, 1, 1);
    layout->setRowStretch(2, 1);
}

QString QVaultFolderNode::editorTitle() const
{
    return tr("Folder");
}

void QVaultFolderNode::IShowNode()
{
    const plVaultFolderNode* folder = fNode.upcastToFolderNode();
    if (!folder)
        return;
    fTypeCombo->setCurrentIndex(folderTypeIndex(fNode.getInt32_1()));
    fNameEdit->setText(toQString(folder->getFolderName()));
    fShown.clear();
    fShown.take(fTypeCombo);
    fShown.take(fNameEdit);
}

plVaultNode QVaultFolderNode::collectNode()
{
    if (!fNode.upcastToFolderNode())
        return plVaultNode();
    // A folder type missing from the table shows as "(Generic)" but stays
    // stored until the user picks another type.
    if (fShown.changed(fTypeCombo))
        fNode.setInt32_1(folderTypeAt(fTypeCombo->currentIndex()));
    if (fShown.changed(fNameEdit))
        fNode.setString64_1(toPlString(fNameEdit->text()));
    // Recorded again so that a later collect treats the values just stored as unchanged.
    fShown.take(fTypeCombo);
    fShown.take(fNameEdit);
    return fNode;
}
