#ifndef KORVANE_PLVAULTFOLDERNODE_H
#define KORVANE_PLVAULTFOLDERNODE_H

#include "Vault/plVaultNode.h"
#include "Vault/plVaultNodeView.h"

#include <cstdint>

/// A folder (node type 22), and the player-info and age-info lists (30, 34) that are folders too.
/// A read-only view; the node's generic setters write the fields.
class plVaultFolderNode : public plVaultNodeView {
public:
    using plVaultNodeView::plVaultNodeView;

    /// The folder's own name; empty for a folder named by its type.
    const plString& getFolderName() const { return fNode->getString64_1(); }
    /// The folder type (0 generic, 1 inbox, ...).
    int32_t getFolderType() const { return fNode->getInt32_1(); }
};

#endif
