#ifndef KORVANE_PLVAULTIMAGENODE_H
#define KORVANE_PLVAULTIMAGENODE_H

#include "Vault/plVaultNode.h"
#include "Vault/plVaultNodeView.h"

#include <cstdint>

/// A picture (node type 25).
/// A read-only view; the node's generic setters write the fields.
class plVaultImageNode : public plVaultNodeView {
public:
    using plVaultNodeView::plVaultNodeView;

    /// The picture's title.
    const plString& getImageTitle() const { return fNode->getString64_1(); }
    /// A u32 length, then the picture file's bytes.
    const plVaultBlob& getImageData() const { return fNode->getBlob_1(); }
    /// 0 invalid, 1 JPEG.
    int32_t getImageType() const { return fNode->getInt32_1(); }
};

#endif
