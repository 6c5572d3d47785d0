#ifndef KORVANE_PLVAULTNODEVIEW_H
#define KORVANE_PLVAULTNODEVIEW_H

#include "Vault/plServerGuid.h"

class plString;
class plVaultNode;

/// Base of the typed views of a vault node: a read-only window onto the
/// node's generic fields under their meaning for one node type. Writes go
/// through the node's generic setters.
class plVaultNodeView {
public:
    explicit plVaultNodeView(const plVaultNode* node)
        : fNode(node)
    {
    }
    virtual ~plVaultNodeView() = default;

    const plVaultNode* getNode() const { return fNode; }

protected:
    /// A GUID kept as text in a string field: the zero GUID when the text is
    /// empty or not a GUID, so reading a view never throws.
    static plServerGuid GuidField(const plString& text);

    const plVaultNode* fNode;
};

#endif
