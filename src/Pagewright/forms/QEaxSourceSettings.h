#ifndef PAGEWRIGHT_QEAXSOURCESETTINGS_H
#define PAGEWRIGHT_QEAXSOURCESETTINGS_H

#include "ResManager/plKey.h"

#include <QWidget>

class QCheckBox;
class QFloatEdit;
class QGroupBox;
class QIntEdit;
class plCreatable;
class plEAXSourceSettings;

/// A window of its own that edits the EAX source settings inside a sound
/// and writes them back when it closes.
class QEaxSourceSettings : public QWidget {
    Q_OBJECT

public:
    QEaxSourceSettings(plEAXSourceSettings* settings, QWidget* parent = nullptr);

    /// The sound that holds the settings: the window writes back only
    /// while that sound is still loaded under its key.
    void setHolder(const plKey& key, const plCreatable* sound);

    QCheckBox* enabledBox() const { return fEnabled; }
    QCheckBox* roomAutoBox() const { return fRoomAuto; }
    QIntEdit* roomEdit() const { return fRoom; }
    QFloatEdit* dopplerEdit() const { return fDopplerFactor; }
    QGroupBox* softStartsGroup() const { return fSoftStartsGroup; }
    QIntEdit* softStartOcclusionEdit() const { return fSoftStarts.occlusion; }
    QFloatEdit* softEndDirectRatioEdit() const { return fSoftEnds.directRatio; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct SoftEdits {
        QIntEdit* occlusion;
        QFloatEdit *lfRatio, *roomRatio, *directRatio;
    };
    QGroupBox* softGroup(const QString& title, SoftEdits& edits);

    plEAXSourceSettings* fSettings;
    plKey fHolderKey;
    const plCreatable* fHolder = nullptr;
    QCheckBox *fEnabled, *fRoomAuto, *fRoomHFAuto;
    QIntEdit *fRoom, *fRoomHF, *fOutsideVolHF;
    QFloatEdit *fAirAbsorption, *fRoomRolloff, *fDopplerFactor, *fRolloffFactor,
        *fOcclusionSoftValue;
    QGroupBox *fSoftStartsGroup, *fSoftEndsGroup;
    SoftEdits fSoftStarts, fSoftEnds;
};

#endif
