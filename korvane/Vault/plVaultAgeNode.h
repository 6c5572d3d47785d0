#ifndef KORVANE_PLVAULTAGENODE_H
#define KORVANE_PLVAULTAGENODE_H

#include "Vault/plVaultNode.h"
#include "Vault/plVaultNodeView.h"

#include <cstdint>

/// An age instance (node type 3).
/// A read-only view; the node's generic setters write the fields.
class plVaultAgeNode : public plVaultNodeView {
public:
    using plVaultNodeView::plVaultNodeView;

    /// The instance GUID parsed from String64_1; the zero GUID when that text is not a GUID.
    plServerGuid getAgeInstanceGuid() const { return GuidField(fNode->getString64_1()); }
};

#endif
