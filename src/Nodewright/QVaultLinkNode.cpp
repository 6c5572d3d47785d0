/*
 * Edits the two flags and the spawn points of an age link node. The flags are read from Int32_1
 * and Int32_2 as zero or non-zero, and the spawn points pass between Blob_1 and a line edit
 * through blobText and textBlob. Showing a node ends by recording the widgets, and collecting
 * writes only those that have changed since.
 */
#include "QVaultLinkNode.h"

#include "Vault/plVaultAgeLinkNode.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QVaultLinkNode::QVaultLinkNode(QWidget* parent)
    : QVaultNodeEdit(parent)
{
    QGridLayout* layout = makeEditorGrid();
    fUnlockedBox = new QCheckBox(tr("Unlocked"), this);
    fVolatileBox = new QCheckBox(tr("Volatile"), this);
    fSpawnPointsEdit = makeLineEdit();
    layout->addWidget(new QLabel(tr("Link Flags:"), this), 0, 0);
    layout->addWidget(fUnlockedBox, 0, 1);
    layout->addWidget(fVolatileBox, 0, 2);
    layout->addWidget(new QLabel(tr("Spawn Points:"), this), 1, 0);
    layout->addWidget(fSpawnPointsEdit, 1, 1, 1, 2);
    layout->setRowStretch(2, 1);
}

QString QVaultLinkNode::editorTitle() const
{
    return tr("Age Link");
}

void QVaultLinkNode::IShowNode()
{
    const plVaultAgeLinkNode* link = fNode.upcastToAgeLinkNode();
    if (!link)
        return;
    fUnlockedBox->setChecked(fNode.getInt32_1() != 0);
    fVolatileBox->setChecked(fNode.getInt32_2() != 0);
    fSpawnPointsEdit->setText(blobText(link->getSpawnPoints()));
    fShown.clear();
    for (QWidget* widget :
        std::initializer_list<QWidget*> { fUnlockedBox, fVolatileBox, fSpawnPointsEdit })
        fShown.take(widget);
}

plVaultNode QVaultLinkNode::collectNode()
{
    if (!fNode.upcastToAgeLinkNode())
        return plVaultNode();
    // A flag stored as another non-zero value stays as it is until the box
    // is toggled.
    if (fShown.changed(fUnlockedBox))
        fNode.setInt32_1(fUnlockedBox->isChecked() ? 1 : 0);
    if (fShown.changed(fVolatileBox))
        fNode.setInt32_2(fVolatileBox->isChecked() ? 1 : 0);
    // The text is turned back into a blob only after an edit, so a blob that would not survive the
    // trip through a line edit unchanged keeps its exact bytes.
    if (fShown.changed(fSpawnPointsEdit))
        fNode.setBlob_1(textBlob(fSpawnPointsEdit->text()));
    // The stored values become the new base for changed().
    for (QWidget* widget :
        std::initializer_list<QWidget*> { fUnlockedBox, fVolatileBox, fSpawnPointsEdit })
        fShown.take(widget);
    return fNode;
}
