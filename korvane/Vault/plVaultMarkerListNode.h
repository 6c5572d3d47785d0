#ifndef KORVANE_PLVAULTMARKERLISTNODE_H
#define KORVANE_PLVAULTMARKERLISTNODE_H

#include "Vault/plVaultNode.h"
#include "Vault/plVaultNodeView.h"

#include <cstdint>

/// The list of a marker game (node type 35).
/// A read-only view; the node's generic setters write the fields.
class plVaultMarkerListNode : public plVaultNodeView {
public:
    using plVaultNodeView::plVaultNodeView;

    /// The game's title.
    const plString& getGameTitle() const { return fNode->getString64_1(); }
    /// The name of the player who made the game.
    const plString& getGameOwnerName() const { return fNode->getIString64_1(); }
};

#endif
