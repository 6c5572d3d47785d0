#ifndef KORVANE_PLVAULTTEXTNOTENODE_H
#define KORVANE_PLVAULTTEXTNOTENODE_H

#include "Vault/plVaultNode.h"
#include "Vault/plVaultNodeView.h"

#include <cstdint>

/// A text note (node type 26).
/// A read-only view; the node's generic setters write the fields.
class plVaultTextNoteNode : public plVaultNodeView {
public:
    using plVaultNodeView::plVaultNodeView;

    /// The note's title.
    const plString& getNoteTitle() const { return fNode->getString64_1(); }
    /// The contents as UTF-8 bytes, no terminator.
    const plVaultBlob& getNoteContents() const { return fNode->getBlob_1(); }
    /// 0 generic to 5 visit revocation.
    int32_t getNoteType() const { return fNode->getInt32_1(); }
};

#endif
