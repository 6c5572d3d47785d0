/*
 * Declares a form that is filled from a one-shot modifier when constructed and changes it again
 * only in commitEdits. The accessors hand out the live widgets, so a value read through them may
 * not be in the modifier yet.
 */
#ifndef PAGEWRIGHT_QONESHOTMOD_H
#define PAGEWRIGHT_QONESHOTMOD_H

#include "QCreatable.h"

class QCheckBox;
class QCreatableLink;
class QFloatEdit;
class QLineEdit;

/// The form of a one-shot modifier: its four flags, animation and seek time.
class QOneShotMod : public QCreatable {
    Q_OBJECT

public:
    QOneShotMod(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* synchLink() const { return fSynchObjLink; }
    QCheckBox* drivableBox() const { return fDrivable; }
    QCheckBox* reversableBox() const { return fReversable; }
    QCheckBox* smartSeekBox() const { return fSmartSeek; }
    QCheckBox* noSeekBox() const { return fNoSeek; }
    QLineEdit* animNameEdit() const { return fAnimName; }
    QFloatEdit* seekDurationEdit() const { return fSeekDuration; }

private:
    QCreatableLink* fSynchObjLink;
    // One box for each boolean of the modifier, read back one by one on commit.
    QCheckBox *fDrivable, *fReversable, *fSmartSeek, *fNoSeek;
    QLineEdit* fAnimName;
    QFloatEdit* fSeekDuration;
};

#endif
