#ifndef NODEWRIGHT_NODEEDITORFACTORY_H
#define NODEWRIGHT_NODEEDITORFACTORY_H

class QVaultNodeEdit;
class QWidget;
class plResManager;
class plSDLMgr;
class plVaultNode;

/// The typed editor of a node, already showing it and holding the two
/// managers; null for an invalid node or a node type without an editor. The
/// caller owns the editor.
QVaultNodeEdit* makeNodeEditor(
    QWidget* parent, const plVaultNode& node, plResManager* resMgr, plSDLMgr* sdlMgr);

#endif
