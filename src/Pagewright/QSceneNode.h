#ifndef PAGEWRIGHT_QSCENENODE_H
#define PAGEWRIGHT_QSCENENODE_H

#include "QCreatable.h"

class QKeyList;

/// The scene node form: the node's scene objects and pool objects.
class QSceneNode : public QCreatable {
    Q_OBJECT

public:
    QSceneNode(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QKeyList* sceneObjectList() const { return fSceneObjects; }
    QKeyList* poolObjectList() const { return fPoolObjects; }

private:
    QKeyList* fSceneObjects;
    QKeyList* fPoolObjects;
};

#endif
