#ifndef PAGEWRIGHT_QCOLLISIONDETECTOR_H
#define PAGEWRIGHT_QCOLLISIONDETECTOR_H

#include "QCreatable.h"

class QCheckBox;
class QCreatableLink;
class QFlagGroup;

/// The form of a collision detector: its type flags or, for a subworld
/// region, its subworld and exit flag; for a panic link region, whether it
/// plays the link-out animation.
class QCollisionDetector : public QCreatable {
    Q_OBJECT

public:
    QCollisionDetector(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* detectorLink() const { return fDetectorLink; }
    /// Null for a subworld region detector.
    QFlagGroup* typeGroup() const { return fTypeFlags; }
    QCreatableLink* subworldLink() const { return fSubworldLink; }
    QCheckBox* onExitBox() const { return fOnExit; }
    QCheckBox* linkOutBox() const { return fPlayLinkOut; }

protected slots:
    void setSubworld();
    void unsetSubworld();

private:
    QCreatableLink* fDetectorLink;
    QFlagGroup* fTypeFlags = nullptr;
    QCreatableLink* fSubworldLink = nullptr;
    QCheckBox* fOnExit = nullptr;
    QCheckBox* fPlayLinkOut = nullptr;
};

#endif
