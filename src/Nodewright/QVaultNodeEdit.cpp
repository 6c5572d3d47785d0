#include "QVaultNodeEdit.h"

QVaultNodeEdit::QVaultNodeEdit(QWidget* parent)
    : QWidget(parent)
{
}

QVaultNodeEdit::~QVaultNodeEdit() = default;

void QVaultNodeEdit::attachManagers(plResManager*, plSDLMgr*) { }

void QVaultNodeEdit::setNode(plVaultNode node)
{
    fNode = node;
    IShowNode();
}
