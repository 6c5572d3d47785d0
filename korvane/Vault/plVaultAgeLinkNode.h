#ifndef KORVANE_PLVAULTAGELINKNODE_H
#define KORVANE_PLVAULTAGELINKNODE_H

#include "Vault/plVaultNode.h"
#include "Vault/plVaultNodeView.h"

#include <cstdint>

/// A link to an age (node type 28).
/// A read-only view; the node's generic setters write the fields.
class plVaultAgeLinkNode : public plVaultNodeView {
public:
    using plVaultNodeView::plVaultNodeView;

    /// The spawn points as UTF-8 bytes, no terminator.
    const plVaultBlob& getSpawnPoints() const { return fNode->getBlob_1(); }
    /// Non-zero when the link is unlocked.
    int32_t getUnlocked() const { return fNode->getInt32_1(); }
    /// Non-zero when the link is volatile.
    int32_t getVolatile() const { return fNode->getInt32_2(); }
};

#endif
