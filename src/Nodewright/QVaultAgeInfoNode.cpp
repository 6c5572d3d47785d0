/*
 * Edits an age info node of the vault. IShowNode fills the widgets from fNode and records their
 * contents in fShown; collectNode writes back the fields whose widgets differ from that record.
 * Values the widgets cannot show exactly therefore survive a save, and the two subscribe links
 * follow the same rule.
 */
#include "QVaultAgeInfoNode.h"

#include "QLinkLabel.h"
#include "StringConvert.h"

#include "Vault/plVaultAgeInfoNode.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

QVaultAgeInfoNode::QVaultAgeInfoNode(QWidget* parent)
    : QVaultNodeEdit(parent)
{
    QGridLayout* layout = makeEditorGrid();
    fAgeIdEdit = new QSpinBox(this);
    // A spin box holds a signed int, so this is its largest value; stored IDs are unsigned and can
    // exceed it.
    fAgeIdEdit->setRange(0, 2147483647);
    fCzarIdEdit = new QSpinBox(this);
    fCzarIdEdit->setRange(0, 2147483647);
    auto* ageLink = new QLinkLabel(tr("Subscribe"), this);
    auto* czarLink = new QLinkLabel(tr("Subscribe"), this);
    connect(ageLink, &QLinkLabel::activated, this, &QVaultAgeInfoNode::subscribeAge);
    connect(czarLink, &QLinkLabel::activated, this, &QVaultAgeInfoNode::subscribeAgeCzar);
    fFilenameEdit = makeLineEdit();
    fInstanceNameEdit = makeLineEdit();
    fUserDefinedNameEdit = makeLineEdit();
    fDescriptionEdit = makeLineEdit();
    fGuidEdit = makeGuidEdit();

    layout->addWidget(new QLabel(tr("Age ID:"), this), 0, 0);
    layout->addWidget(fAgeIdEdit, 0, 1);
    layout->addWidget(ageLink, 0, 2);
    layout->addWidget(new QLabel(tr("Age Czar ID:"), this), 1, 0);
    layout->addWidget(fCzarIdEdit, 1, 1);
    layout->addWidget(czarLink, 1, 2);
    const QList<QPair<QString, QLineEdit*>> rows = {
        { tr("Age Filename:"), fFilenameEdit },
        { tr("Age Instance Name:"), fInstanceNameEdit },
        { tr("Age User Defined Name:"), fUserDefinedNameEdit },
        { tr("Age Description:"), fDescriptionEdit },
        { tr("Age Instance GUID:"), fGuidEdit },
    };
    // Rows 0 and 1 hold the IDs with their links; the text rows follow and span the link column
    // too.
    int row = 2;
    for (const auto& entry : rows) {
        layout->addWidget(new QLabel(entry.first, this), row, 0);
        layout->addWidget(entry.second, row, 1, 1, 2);
        ++row;
    }
    // The empty row after the last one takes the spare height and keeps the fields at the top.
    layout->setRowStretch(row, 1);
}

QString QVaultAgeInfoNode::editorTitle() const
{
    return tr("Age Info");
}

void QVaultAgeInfoNode::IShowNode()
{
    const plVaultAgeInfoNode* info = fNode.upcastToAgeInfoNode();
    if (!info)
        return;
    // Clamped before the cast, which could otherwise turn negative: 3000000000 shows as
    // 2147483647. The stored ID stays unless the box is edited.
    fAgeIdEdit->setValue(int(qMin<uint32_t>(fNode.getUInt32_1(), 2147483647u)));
    fCzarIdEdit->setValue(int(qMin<uint32_t>(fNode.getUInt32_2(), 2147483647u)));
    fFilenameEdit->setText(toQString(info->getAgeFilename()));
    fInstanceNameEdit->setText(toQString(info->getAgeInstanceName()));
    fUserDefinedNameEdit->setText(toQString(info->getAgeUserDefinedName()));
    fDescriptionEdit->setText(toQString(info->getAgeDescription()));
    fGuidEdit->setText(toQString(info->getAgeInstanceGuid().toString()));
    // Must follow the filling above, so that the snapshot holds the displayed values and not the
    // previous node's.
    fShown.clear();
    for (QWidget* widget : std::initializer_list<QWidget*> { fAgeIdEdit, fCzarIdEdit, fFilenameEdit,
             fInstanceNameEdit, fUserDefinedNameEdit, fDescriptionEdit, fGuidEdit })
        fShown.take(widget);
}

plVaultNode QVaultAgeInfoNode::collectNode()
{
    // A node of another type yields an empty node, matching IShowNode, which shows nothing for it.
    if (!fNode.upcastToAgeInfoNode())
        return plVaultNode();
    if (fShown.changed(fAgeIdEdit))
        fNode.setUInt32_1(uint32_t(fAgeIdEdit->value()));
    if (fShown.changed(fCzarIdEdit))
        fNode.setUInt32_2(uint32_t(fCzarIdEdit->value()));
    // The fields are shown through the named getters of the age info node but written through the
    // generic numbered columns, so both mappings must stay in step.
    if (fShown.changed(fFilenameEdit))
        fNode.setString64_1(toPlString(fFilenameEdit->text()));
    if (fShown.changed(fInstanceNameEdit))
        fNode.setString64_2(toPlString(fInstanceNameEdit->text()));
    if (fShown.changed(fUserDefinedNameEdit))
        fNode.setString64_3(toPlString(fUserDefinedNameEdit->text()));
    if (fShown.changed(fDescriptionEdit))
        fNode.setText_1(toPlString(fDescriptionEdit->text()));
    if (fShown.changed(fGuidEdit))
        fNode.setString64_4(canonicalGuid(fGuidEdit->text(), fNode.getString64_4()));
    // Takes the snapshot again, so the next call writes just the edits made since this one.
    for (QWidget* widget : std::initializer_list<QWidget*> { fAgeIdEdit, fCzarIdEdit, fFilenameEdit,
             fInstanceNameEdit, fUserDefinedNameEdit, fDescriptionEdit, fGuidEdit })
        fShown.take(widget);
    return fNode;
}

void QVaultAgeInfoNode::subscribeAge()
{
    // An ID beyond the spin box's range shows clamped; untouched, the link
    // still leads to the stored node.
    emit subscribe(
        fShown.changed(fAgeIdEdit) ? uint(fAgeIdEdit->value()) : uint(fNode.getUInt32_1()));
}

void QVaultAgeInfoNode::subscribeAgeCzar()
{
    // Follows the same rule as subscribeAge: an edited box wins, otherwise the unclamped stored ID
    // is used.
    emit subscribe(
        fShown.changed(fCzarIdEdit) ? uint(fCzarIdEdit->value()) : uint(fNode.getUInt32_2()));
}
