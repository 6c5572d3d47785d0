#ifndef NODEWRIGHT_QVAULTAGEINFOLIST_H
#define NODEWRIGHT_QVAULTAGEINFOLIST_H

#include "QVaultFolderNode.h"

/// The folder editor under the title of its own node type.
class QVaultAgeInfoList : public QVaultFolderNode {
    Q_OBJECT

public:
    using QVaultFolderNode::QVaultFolderNode;

    QString editorTitle() const override;
};

#endif
