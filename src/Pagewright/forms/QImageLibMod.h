#ifndef PAGEWRIGHT_QIMAGELIBMOD_H
#define PAGEWRIGHT_QIMAGELIBMOD_H

#include "QCreatable.h"

class QCreatableLink;
class QKeyList;

/// The form of an image library: its list of images.
class QImageLibMod : public QCreatable {
    Q_OBJECT

public:
    QImageLibMod(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* synchLink() const { return fSynchObjLink; }
    QKeyList* keyList() const { return fKeys; }

private:
    QCreatableLink* fSynchObjLink = nullptr;
    QKeyList* fKeys;
};

#endif
