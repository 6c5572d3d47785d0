#ifndef PAGEWRIGHT_QWINAUDIBLE_H
#define PAGEWRIGHT_QWINAUDIBLE_H

#include "QCreatable.h"

class QCreatableLink;
class QKeyList;

/// The form of a platform audible: its sounds and its scene node.
class QWinAudible : public QCreatable {
    Q_OBJECT

public:
    QWinAudible(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QKeyList* soundList() const { return fSoundKeys; }
    QCreatableLink* sceneNodeLink() const { return fSceneNodeLink; }

protected slots:
    void setSceneNode();
    void unsetSceneNode();

private:
    QKeyList* fSoundKeys;
    QCreatableLink* fSceneNodeLink;
};

#endif
