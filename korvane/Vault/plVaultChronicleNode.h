#ifndef KORVANE_PLVAULTCHRONICLENODE_H
#define KORVANE_PLVAULTCHRONICLENODE_H

#include "Vault/plVaultNode.h"
#include "Vault/plVaultNodeView.h"

#include <cstdint>

/// A chronicle entry (node type 29).
/// A read-only view; the node's generic setters write the fields.
class plVaultChronicleNode : public plVaultNodeView {
public:
    using plVaultNodeView::plVaultNodeView;

    /// The entry's name.
    const plString& getEntryName() const { return fNode->getString64_1(); }
    /// The entry's value.
    const plString& getEntryValue() const { return fNode->getText_1(); }
    /// The entry's type.
    int32_t getEntryType() const { return fNode->getInt32_1(); }
};

#endif
