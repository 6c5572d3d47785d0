#include "NodeEditorFactory.h"

#include "QVaultSDLNode.h"

#include "Vault/plVaultNode.h"

QVaultNodeEdit* makeNodeEditor(
    QWidget* parent, const plVaultNode& node, plResManager* resMgr, plSDLMgr* sdlMgr)
{
    if (!node.isValid())
        return nullptr;
    QVaultNodeEdit* editor = nullptr;
    switch (node.getNodeType()) {
    case plVaultNode::kSDL:
        editor = new QVaultSDLNode(parent);
        break;
    default:
        return nullptr;
    }
    editor->attachManagers(resMgr, sdlMgr);
    editor->setNode(node);
    return editor;
}
