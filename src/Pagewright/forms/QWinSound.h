/*
 * Declares a form in which the widgets themselves hold the values being edited: the class has no
 * members of its own for plain copies of them. The constructor is given the object, and
 * commitEdits is the override that ends the editing. Both fades share one struct of widgets and
 * one pair of helpers, so a change to either helper affects the fade in and the fade out alike.
 */
#ifndef PAGEWRIGHT_QWINSOUND_H
#define PAGEWRIGHT_QWINSOUND_H

#include "QCreatable.h"

// Only pointers and references to these types appear below, so declarations are enough here; code
// that calls into a widget got from an accessor must include that widget's own header.
class QCheckBox;
class QComboBox;
class QCreatableLink;
class QFlagGroup;
class QFloatEdit;
class QGroupBox;
class QIntEdit;
class QLineEdit;
class QLinkLabel;
struct plFadeParams;

/// The common properties of any sound: volumes, cones, type, flags, two
/// fades, its three key references and a link to its EAX settings.
class QWinSound : public QCreatable {
    Q_OBJECT

public:
    QWinSound(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    // The widgets of one fade. The pointers have no initial value, so they must be set before
    // fadeIn or fadeOut is used to reach them.
    struct FadeEdits {
        QFloatEdit *length, *volStart, *volEnd, *currTime;
        QComboBox* type;
        QCheckBox *stopWhenDone, *fadeSoftVol;
    };

    // The accessors are const, yet they return pointers to non-const widgets: a caller with a
    // const form can still change what an edit shows.
    QCreatableLink* synchLink() const { return fSynchObjLink; }
    QFloatEdit* timeEdit() const { return fTime; }
    QIntEdit* maxFalloffEdit() const { return fMaxFalloff; }
    QFloatEdit* currVolumeEdit() const { return fCurrVolume; }
    QComboBox* typeBox() const { return fType; }
    QIntEdit* priorityEdit() const { return fPriority; }
    QIntEdit* outerConeEdit() const { return fOuterCone; }
    QCheckBox* playingBox() const { return fPlaying; }
    QLineEdit* subtitleEdit() const { return fSubtitle; }
    QFlagGroup* propertyGroup() const { return fProperties; }
    const FadeEdits& fadeIn() const { return fFadeIn; }
    const FadeEdits& fadeOut() const { return fFadeOut; }
    QCreatableLink* softRegionLink() const { return fSoftRegionLink; }
    QCreatableLink* dataBufferLink() const { return fDataBufferLink; }
    QCreatableLink* softOcclusionLink() const { return fSoftOcclusionLink; }
    QLinkLabel* eaxLink() const { return fEaxLink; }

protected slots:
    void setSoftRegion();
    void setSoftOcclusionRegion();
    void setDataBuffer();
    void unsetSoftRegion();
    void unsetSoftOcclusionRegion();
    void unsetDataBuffer();
    void editEaxSettings();

private:
    // Takes the fade as const and the edits as non-const; commitFade takes them the other way
    // round, so the signatures keep the two directions apart.
    QGroupBox* fadeGroup(const QString& title, const plFadeParams& fade, FadeEdits& edits);
    static void commitFade(const FadeEdits& edits, plFadeParams& fade);

    QCreatableLink* fSynchObjLink;
    // fDesiredVol and fFadedVolume have no accessor, unlike the other two here.
    QFloatEdit *fTime, *fCurrVolume, *fDesiredVol, *fFadedVolume;
    QIntEdit *fMaxFalloff, *fMinFalloff, *fOuterVol, *fInnerCone, *fOuterCone, *fPriority;
    QComboBox* fType;
    QCheckBox* fPlaying;
    QLineEdit* fSubtitle;
    QFlagGroup* fProperties;
    FadeEdits fFadeIn, fFadeOut;
    QCreatableLink *fSoftRegionLink, *fDataBufferLink, *fSoftOcclusionLink;
    QLinkLabel* fEaxLink;
};

#endif
