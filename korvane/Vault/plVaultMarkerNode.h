#ifndef KORVANE_PLVAULTMARKERNODE_H
#define KORVANE_PLVAULTMARKERNODE_H

#include "Vault/plVaultNode.h"
#include "Vault/plVaultNodeView.h"

#include <cstdint>

/// A marker of a marker game (node type 32).
/// A read-only view; the node's generic setters write the fields.
class plVaultMarkerNode : public plVaultNodeView {
public:
    using plVaultNodeView::plVaultNodeView;

    /// The age the marker is in.
    const plString& getAgeName() const { return fNode->getString64_1(); }
    /// The marker's text.
    const plString& getMarkerText() const { return fNode->getText_1(); }
};

#endif
