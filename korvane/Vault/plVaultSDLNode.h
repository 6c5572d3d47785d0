#ifndef KORVANE_PLVAULTSDLNODE_H
#define KORVANE_PLVAULTSDLNODE_H

#include "Vault/plVaultNode.h"
#include "Vault/plVaultNodeView.h"

#include <cstdint>

/// A state-description record (node type 27).
/// A read-only view; the node's generic setters write the fields.
class plVaultSDLNode : public plVaultNodeView {
public:
    using plVaultNodeView::plVaultNodeView;

    /// The stream header and the record (docs/formats.md).
    const plVaultBlob& getSDLData() const { return fNode->getBlob_1(); }
    /// 0 generic, 16 age instance, 17 age global.
    int32_t getSDLType() const { return fNode->getInt32_1(); }
};

#endif
