#ifndef KORVANE_PLVAULTPLAYERINFONODE_H
#define KORVANE_PLVAULTPLAYERINFONODE_H

#include "Vault/plVaultNode.h"
#include "Vault/plVaultNodeView.h"

#include <cstdint>

/// A player's public record (node type 23).
/// A read-only view; the node's generic setters write the fields.
class plVaultPlayerInfoNode : public plVaultNodeView {
public:
    using plVaultNodeView::plVaultNodeView;

    /// The player's name.
    const plString& getPlayerName() const { return fNode->getIString64_1(); }
    /// The node ID of the player.
    uint32_t getPlayerID() const { return fNode->getUInt32_1(); }
};

#endif
