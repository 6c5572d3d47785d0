/*
 * Edits a text note's title, type and contents. The type combo box works by position: its index is
 * the stored Int32_1, which ties the order of the names to the data. Contents pass through the
 * base class's UTF-8 conversions in both directions. A snapshot taken after filling decides which
 * of the three fields a collect writes back.
 */
#include "QVaultTextNode.h"

#include "StringConvert.h"

#include "Vault/plVaultTextNoteNode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

const QStringList& QVaultTextNode::noteTypeNames()
{
    // The position is the stored value, so 3 is "Invite"; reordering or inserting names would
    // relabel existing notes. The list is built and translated once, at the first call.
    static const QStringList names = { tr("(Generic)"), tr("CCR Petition"), tr("Device Inbox"),
        tr("Invite"), tr("Visit Invitation"), tr("Visit Revokation") };
    return names;
}

QVaultTextNode::QVaultTextNode(QWidget* parent)
    : QVaultNodeEdit(parent)
{
    QGridLayout* layout = makeEditorGrid();
    fTitleEdit = makeLineEdit();
    fTypeCombo = new QComboBox(this);
    fTypeCombo->addItems(noteTypeNames());
    fContentsEdit = new QPlainTextEdit(this);
    layout->addWidget(new QLabel(tr("Title:"), this), 0, 0);
    layout->addWidget(fTitleEdit, 0, 1);
    layout->addWidget(new QLabel(tr("Type:"), this), 1, 0);
    layout->addWidget(fTypeCombo, 1, 1);
    layout->addWidget(new QLabel(tr("Contents:"), this), 2, 0, Qt::AlignTop);
    layout->addWidget(fContentsEdit, 2, 1);
    layout->setRowStretch(2, 1);
}

QString QVaultTextNode::editorTitle() const
{
    return tr("Text Note");
}

void QVaultTextNode::IShowNode()
{
    const plVaultTextNoteNode* note = fNode.upcastToTextNoteNode();
    if (!note)
        return;
    fTitleEdit->setText(toQString(note->getNoteTitle()));
    // A type beyond the list shows no item and stays stored.
    int type = fNode.getInt32_1();
    // With six names, types 0 to 5 select an item; 6 or -2 gives index -1, an empty selection.
    fTypeCombo->setCurrentIndex(type >= 0 && type < fTypeCombo->count() ? type : -1);
    // Shown again after the generic editor stored the node, an emptied blob
    // must empty the box too.
    fContentsEdit->setPlainText(blobText(note->getNoteContents()));
    fShown.clear();
    for (QWidget* widget :
        std::initializer_list<QWidget*> { fTitleEdit, fTypeCombo, fContentsEdit })
        fShown.take(widget);
}

plVaultNode QVaultTextNode::collectNode()
{
    if (!fNode.upcastToTextNoteNode())
        return plVaultNode();
    if (fShown.changed(fTitleEdit))
        fNode.setString64_1(toPlString(fTitleEdit->text()));
    // The index test keeps -1, the sign for "no item", from being stored as a type.
    if (fShown.changed(fTypeCombo) && fTypeCombo->currentIndex() >= 0)
        fNode.setInt32_1(fTypeCombo->currentIndex());
    // The check matters beyond saving work: the text box normalises line ends, so writing back
    // untouched contents could change the blob's bytes.
    if (fShown.changed(fContentsEdit))
        fNode.setBlob_1(textBlob(fContentsEdit->toPlainText()));
    for (QWidget* widget :
        std::initializer_list<QWidget*> { fTitleEdit, fTypeCombo, fContentsEdit })
        fShown.take(widget);
    return fNode;
}
