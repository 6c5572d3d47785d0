#ifndef PAGEWRIGHT_QDRAWINTERFACE_H
#define PAGEWRIGHT_QDRAWINTERFACE_H

#include "ObjInterfaceHead.h"
#include "QCreatable.h"

class QDrawableList;
class QKeyList;

/// The form of a draw interface: owner, synch flags, "Disable", its
/// drawables with their indices and its regions.
class QDrawInterface : public QCreatable {
    Q_OBJECT

public:
    QDrawInterface(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    const ObjInterfaceHead& head() const { return fHead; }
    QDrawableList* drawableList() const { return fDrawables; }
    QKeyList* regionList() const { return fRegions; }

protected slots:
    void setOwner();
    void unsetOwner();

private:
    ObjInterfaceHead fHead;
    QDrawableList* fDrawables;
    QKeyList* fRegions;
};

#endif
