/*
 * Edits the type, name and value of a chronicle entry, which are stored in the node's Int32_1,
 * String64_1 and Text_1. Showing a node fills the three widgets and then records them in fShown.
 * Collecting writes back just the fields that differ from that record and records them again, so a
 * second collect without edits writes nothing.
 */
#include "QVaultChronicleNode.h"

#include "StringConvert.h"

#include "Vault/plVaultChronicleNode.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <limits>

QVaultChronicleNode::QVaultChronicleNode(QWidget* parent)
    : QVaultNodeEdit(parent)
{
    QGridLayout* layout = makeEditorGrid();
    fTypeEdit = new QSpinBox(this);
    // A QSpinBox starts with the range 0 to 99 and clamps setValue to it, so without this a stored
    // type of 250 would show as 99.
    fTypeEdit->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    fNameEdit = makeLineEdit();
    fValueEdit = makeLineEdit();
    layout->addWidget(new QLabel(tr("Chronicle Type:"), this), 0, 0);
    layout->addWidget(fTypeEdit, 0, 1);
    layout->addWidget(new QLabel(tr("Chronicle Name:"), this), 1, 0);
    layout->addWidget(fNameEdit, 1, 1);
    layout->addWidget(new QLabel(tr("Chronicle Value:"), this), 2, 0);
    layout->addWidget(fValueEdit, 2, 1);
    layout->setRowStretch(3, 1);
}

QString QVaultChronicleNode::editorTitle() const
{
    return tr("Chronicle");
}

void QVaultChronicleNode::IShowNode()
{
    const plVaultChronicleNode* entry = fNode.upcastToChronicleNode();
    if (!entry)
        return;
    fTypeEdit->setValue(fNode.getInt32_1());
    fNameEdit->setText(toQString(entry->getEntryName()));
    fValueEdit->setText(toQString(entry->getEntryValue()));
    // This must follow the fills above: the record has to hold the loaded values for changed() to
    // mean an edit.
    fShown.clear();
    for (QWidget* widget : std::initializer_list<QWidget*> { fTypeEdit, fNameEdit, fValueEdit })
        fShown.take(widget);
}

plVaultNode QVaultChronicleNode::collectNode()
{
    if (!fNode.upcastToChronicleNode())
        return plVaultNode();
    if (fShown.changed(fTypeEdit))
        fNode.setInt32_1(fTypeEdit->value());
    if (fShown.changed(fNameEdit))
        fNode.setString64_1(toPlString(fNameEdit->text()));
    if (fShown.changed(fValueEdit))
        fNode.setText_1(toPlString(fValueEdit->text()));
    for (QWidget* widget : std::initializer_list<QWidget*> { fTypeEdit, fNameEdit, fValueEdit })
        fShown.take(widget);
    return fNode;
}
