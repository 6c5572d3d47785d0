/*
 * Shows an age node's instance GUID in one line edit and writes it back only when the text has
 * changed since it was shown. The snapshot taken at the end of IShowNode is what collectNode
 * compares against.
 */
#include "QVaultAgeNode.h"

#include "StringConvert.h"

#include "Vault/plVaultAgeNode.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QVaultAgeNode::QVaultAgeNode(QWidget* parent)
    : QVaultNodeEdit(parent)
{
    QGridLayout* layout = makeEditorGrid();
    fGuidEdit = makeGuidEdit();
    layout->addWidget(new QLabel(tr("Age Instance GUID:"), this), 0, 0);
    layout->addWidget(fGuidEdit, 0, 1);
    layout->setRowStretch(1, 1);
}

QString QVaultAgeNode::editorTitle() const
{
    return tr("Age Instance");
}

void QVaultAgeNode::IShowNode()
{
    const plVaultAgeNode* age = fNode.upcastToAgeNode();
    if (!age)
        return;
    fGuidEdit->setText(toQString(age->getAgeInstanceGuid().toString()));
    fShown.clear();
    fShown.take(fGuidEdit);
}

plVaultNode QVaultAgeNode::collectNode()
{
    // A node of another type gives a default-constructed node and leaves fNode as it was.
    if (!fNode.upcastToAgeNode())
        return plVaultNode();
    if (fShown.changed(fGuidEdit))
        fNode.setString64_1(canonicalGuid(fGuidEdit->text(), fNode.getString64_1()));
    fShown.take(fGuidEdit);
    return fNode;
}
