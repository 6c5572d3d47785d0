/*
 * Gives other code access to the live widgets of the form rather than to copies of their values. A
 * number or flag changed through one of them reaches the shadow master only when commitEdits runs.
 */
#ifndef PAGEWRIGHT_QSHADOWMASTER_H
#define PAGEWRIGHT_QSHADOWMASTER_H

#include "QCreatable.h"

class QCreatableLink;
class QFlagGroup;
class QFloatEdit;
class QIntEdit;

/// The form of a shadow master: its owner, two properties and the
/// distances, sizes, attenuation and power of its shadows.
class QShadowMaster : public QCreatable {
    Q_OBJECT

public:
    QShadowMaster(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* ownerLink() const { return fOwnerLink; }
    QCreatableLink* synchLink() const { return fSynchObjLink; }
    QFlagGroup* flagGroup() const { return fFlags; }
    QFloatEdit* minDistEdit() const { return fMinDist; }
    QFloatEdit* maxDistEdit() const { return fMaxDist; }
    QIntEdit* minSizeEdit() const { return fMinSize; }
    QIntEdit* maxSizeEdit() const { return fMaxSize; }
    QFloatEdit* attenDistEdit() const { return fAttenDist; }
    QFloatEdit* powerEdit() const { return fPower; }

protected slots:
    // The constructor connects these to the owner link's addObject and delObject signals; they
    // work on the object directly, apart from commitEdits.
    void setOwner();
    void unsetOwner();

private:
    QCreatableLink *fOwnerLink, *fSynchObjLink;
    QFlagGroup* fFlags;
    QFloatEdit *fMinDist, *fMaxDist, *fAttenDist, *fPower;
    QIntEdit *fMinSize, *fMaxSize;
};

#endif
