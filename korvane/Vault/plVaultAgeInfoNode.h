#ifndef KORVANE_PLVAULTAGEINFONODE_H
#define KORVANE_PLVAULTAGEINFONODE_H

#include "Vault/plVaultNode.h"
#include "Vault/plVaultNodeView.h"

#include <cstdint>

/// The public record of an age instance (node type 33).
/// A read-only view; the node's generic setters write the fields.
class plVaultAgeInfoNode : public plVaultNodeView {
public:
    using plVaultNodeView::plVaultNodeView;

    /// The age's file name.
    const plString& getAgeFilename() const { return fNode->getString64_1(); }
    /// The instance name.
    const plString& getAgeInstanceName() const { return fNode->getString64_2(); }
    /// The name its owner gave it.
    const plString& getAgeUserDefinedName() const { return fNode->getString64_3(); }
    /// The description.
    const plString& getAgeDescription() const { return fNode->getText_1(); }
    /// The instance GUID parsed from String64_4; the zero GUID when that text is not a GUID.
    plServerGuid getAgeInstanceGuid() const { return GuidField(fNode->getString64_4()); }
    /// The age's node ID.
    uint32_t getAgeID() const { return fNode->getUInt32_1(); }
    /// The node ID of the age's czar.
    uint32_t getAgeCzarID() const { return fNode->getUInt32_2(); }
};

#endif
