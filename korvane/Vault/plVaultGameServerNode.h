#ifndef KORVANE_PLVAULTGAMESERVERNODE_H
#define KORVANE_PLVAULTGAMESERVERNODE_H

#include "Vault/plVaultNode.h"
#include "Vault/plVaultNodeView.h"

#include <cstdint>

/// A game server (node type 4).
/// A read-only view; the node's generic setters write the fields.
class plVaultGameServerNode : public plVaultNodeView {
public:
    using plVaultNodeView::plVaultNodeView;

    /// The file name of the age the server runs.
    const plString& getAgeFilename() const { return fNode->getString64_1(); }
    /// The instance GUID parsed from String64_2; the zero GUID when that text is not a GUID.
    plServerGuid getAgeInstanceGuid() const { return GuidField(fNode->getString64_2()); }
};

#endif
