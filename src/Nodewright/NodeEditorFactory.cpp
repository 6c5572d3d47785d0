/*
 * Chooses the editor widget for a vault node by its type and prepares it for use. The switch just
 * constructs the widget, and the managers and the node are handed over after it in one shared
 * place, so supporting another type takes an include and one case.
 */
#include "NodeEditorFactory.h"

#include "QVaultAgeInfoList.h"
#include "QVaultAgeInfoNode.h"
#include "QVaultAgeNode.h"
#include "QVaultChronicleNode.h"
#include "QVaultFolderNode.h"
#include "QVaultImageNode.h"
#include "QVaultLinkNode.h"
#include "QVaultPlayerInfoList.h"
#include "QVaultPlayerInfoNode.h"
#include "QVaultPlayerNode.h"
#include "QVaultSDLNode.h"
#include "QVaultTextNode.h"

#include "Vault/plVaultNode.h"

QVaultNodeEdit* makeNodeEditor(
    QWidget* parent, const plVaultNode& node, plResManager* resMgr, plSDLMgr* sdlMgr)
{
    if (!node.isValid())
        return nullptr;
    QVaultNodeEdit* editor = nullptr;
    switch (node.getNodeType()) {
    case plVaultNode::kPlayer:
        editor = new QVaultPlayerNode(parent);
        break;
    case plVaultNode::kAge:
        editor = new QVaultAgeNode(parent);
        break;
    case plVaultNode::kFolder:
        editor = new QVaultFolderNode(parent);
        break;
    case plVaultNode::kPlayerInfo:
        editor = new QVaultPlayerInfoNode(parent);
        break;
    case plVaultNode::kImage:
        editor = new QVaultImageNode(parent);
        break;
    case plVaultNode::kTextNote:
        editor = new QVaultTextNode(parent);
        break;
    case plVaultNode::kSDL:
        editor = new QVaultSDLNode(parent);
        break;
    case plVaultNode::kAgeLink:
        editor = new QVaultLinkNode(parent);
        break;
    case plVaultNode::kChronicle:
        editor = new QVaultChronicleNode(parent);
        break;
    case plVaultNode::kPlayerInfoList:
        editor = new QVaultPlayerInfoList(parent);
        break;
    case plVaultNode::kAgeInfo:
        editor = new QVaultAgeInfoNode(parent);
        break;
    case plVaultNode::kAgeInfoList:
        editor = new QVaultAgeInfoList(parent);
        break;
    // Types such as kMarker, kSystem and kGameServer end here, before the shared setup that would
    // dereference a null editor. The main window then shows its generic editor alone.
    default:
        return nullptr;
    }
    // The managers go in before the node, so they are already present while setNode fills the
    // editor.
    editor->attachManagers(resMgr, sdlMgr);
    editor->setNode(node);
    return editor;
}
