#ifndef NODEWRIGHT_QVAULTPLAYERINFOLIST_H
#define NODEWRIGHT_QVAULTPLAYERINFOLIST_H

#include "QVaultFolderNode.h"

/// The folder editor under the title of its own node type.
class QVaultPlayerInfoList : public QVaultFolderNode {
    Q_OBJECT

public:
    using QVaultFolderNode::QVaultFolderNode;

    QString editorTitle() const override;
};

#endif
