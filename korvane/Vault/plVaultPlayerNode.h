#ifndef KORVANE_PLVAULTPLAYERNODE_H
#define KORVANE_PLVAULTPLAYERNODE_H

#include "Vault/plVaultNode.h"
#include "Vault/plVaultNodeView.h"

#include <cstdint>

/// A player (node type 2).
/// A read-only view; the node's generic setters write the fields.
class plVaultPlayerNode : public plVaultNodeView {
public:
    using plVaultNodeView::plVaultNodeView;

    /// The player's name.
    const plString& getPlayerName() const { return fNode->getIString64_1(); }
    /// The avatar shape, for example "Female".
    const plString& getAvatarShape() const { return fNode->getString64_1(); }
    /// The account UUID as text, 8-4-4-4-12 hexadecimal digits.
    const plString& getAccountUuid() const { return fNode->getIString64_2(); }
};

#endif
