#ifndef PAGEWRIGHT_QCOORDINATEINTERFACE_H
#define PAGEWRIGHT_QCOORDINATEINTERFACE_H

#include "ObjInterfaceHead.h"
#include "QCreatable.h"

class QKeyList;
class QMatrix44;

/// The form of a coordinate interface: owner, synch flags, its parent
/// (shown only), three properties, the four transforms and its children.
class QCoordinateInterface : public QCreatable {
    Q_OBJECT

public:
    QCoordinateInterface(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    const ObjInterfaceHead& head() const { return fHead; }
    QCreatableLink* parentLink() const { return fParentLink; }
    QMatrix44* transform(int i) const { return fTransforms[i]; }
    QKeyList* childList() const { return fChildren; }

protected slots:
    void setOwner();
    void unsetOwner();

private:
    ObjInterfaceHead fHead;
    QCreatableLink* fParentLink;
    QMatrix44* fTransforms[4];
    QKeyList* fChildren;
};

#endif
