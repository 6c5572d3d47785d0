/*
 * Edits the name and the numeric ID of a player info node. Showing a node fills both widgets and
 * records their values in `fShown`; collecting writes back just those that differ and records them
 * again. The subscribe link uses the same record to choose between the typed ID and the stored
 * one.
 */
#include "QVaultPlayerInfoNode.h"

#include "QLinkLabel.h"
#include "StringConvert.h"

#include "Vault/plVaultPlayerInfoNode.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

QVaultPlayerInfoNode::QVaultPlayerInfoNode(QWidget* parent)
    : QVaultNodeEdit(parent)
{
    QGridLayout* layout = makeEditorGrid();
    fNameEdit = makeLineEdit();
    fIdEdit = new QSpinBox(this);
    fIdEdit->setRange(0, 2147483647);
    auto* link = new QLinkLabel(tr("Subscribe"), this);
    connect(link, &QLinkLabel::activated, this, &QVaultPlayerInfoNode::subscribePlayer);
    layout->addWidget(new QLabel(tr("Player Name:"), this), 0, 0);
    layout->addWidget(fNameEdit, 0, 1, 1, 2);
    layout->addWidget(new QLabel(tr("Player ID:"), this), 1, 0);
    layout->addWidget(fIdEdit, 1, 1);
    layout->addWidget(link, 1, 2);
    layout->setRowStretch(2, 1);
}

QString QVaultPlayerInfoNode::editorTitle() const
{
    return tr("Player Info");
}

void QVaultPlayerInfoNode::IShowNode()
{
    const plVaultPlayerInfoNode* info = fNode.upcastToPlayerInfoNode();
    if (!info)
        return;
    fNameEdit->setText(toQString(info->getPlayerName()));
    // The minimum is taken while the value is still unsigned: 3000000000 shows as 2147483647,
    // where a bare cast would turn negative and end up as 0.
    fIdEdit->setValue(int(qMin<uint32_t>(fNode.getUInt32_1(), 2147483647u)));
    fShown.clear();
    fShown.take(fNameEdit);
    fShown.take(fIdEdit);
}

plVaultNode QVaultPlayerInfoNode::collectNode()
{
    if (!fNode.upcastToPlayerInfoNode())
        return plVaultNode();
    if (fShown.changed(fNameEdit))
        fNode.setIString64_1(toPlString(fNameEdit->text()));
    if (fShown.changed(fIdEdit))
        fNode.setUInt32_1(uint32_t(fIdEdit->value()));
    // Recorded anew, so a second collect without further edits writes nothing.
    fShown.take(fNameEdit);
    fShown.take(fIdEdit);
    return fNode;
}

void QVaultPlayerInfoNode::subscribePlayer()
{
    // An ID beyond the spin box's range shows clamped; untouched, the link
    // still leads to the stored node.
    emit subscribe(fShown.changed(fIdEdit) ? uint(fIdEdit->value()) : uint(fNode.getUInt32_1()));
}
