/*
 * Edits the properties common to sounds: volumes, falloff, cones, flags, two fades, linked objects
 * and EAX settings. The constructor loads the widgets, with fadeGroup building the same box for
 * fade in and fade out, and commitEdits stores them, with commitFade as the counterpart for each
 * fade. Two kinds of change bypass the commit. The region and buffer links use slots that act on
 * the sound, and the EAX window receives a pointer to the settings inside the sound.
 */
#include "QWinSound.h"

#include "FormPattern.h"
#include "Objects/Audio/plSound.h"
#include "QCreatableLink.h"
#include "QEaxSourceSettings.h"
#include "QFlagGroup.h"
#include "QFloatEdit.h"
#include "QIntEdit.h"
#include "QLinkLabel.h"
#include "StringConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The three object links use this text both when they are created and in their slots, so a missing
// key is worded the same throughout.
const QString kNull = QStringLiteral("(Null)");

} // namespace

// Builds one fade box and leaves its widgets in edits, which the caller must keep, since
// commitFade reads from there. Called once for each fade with its own FadeEdits; sharing one would
// make the second call overwrite the pointers of the first. The widgets belong to the group, and
// the group to this form.
QGroupBox* QWinSound::fadeGroup(const QString& title, const plFadeParams& fade, FadeEdits& edits)
{
    auto* group = new QGroupBox(title, this);
    auto* layout = new QGridLayout(group);
    layout->setVerticalSpacing(4);
    layout->setHorizontalSpacing(8);
    // The auto parameter hands the field to setValue in its own type, without a conversion on the
    // way in.
    auto makeEdit = [group](auto value) {
        auto* edit = new QFloatEdit(group);
        edit->setValue(value);
        return edit;
    };
    edits.length = makeEdit(fade.fLengthInSecs);
    edits.volStart = makeEdit(fade.fVolStart);
    edits.volEnd = makeEdit(fade.fVolEnd);
    edits.type = new QComboBox(group);
    edits.type->addItems({ tr("Linear"), tr("Logarithmic"), tr("Exponential") });
    // The item index is the stored type: 0 linear, 1 logarithmic, 2 exponential. A value such as 3
    // selects nothing, and commitFade then leaves it alone.
    edits.type->setCurrentIndex(fade.fType);
    edits.currTime = makeEdit(fade.fCurrTime);
    edits.stopWhenDone = new QCheckBox(tr("Stop When Done"), group);
    edits.stopWhenDone->setChecked(fade.fStopWhenDone);
    edits.fadeSoftVol = new QCheckBox(tr("Fade Soft Volume"), group);
    edits.fadeSoftVol->setChecked(fade.fFadeSoftVol);
    layout->addWidget(new QLabel(tr("Length (Secs):"), group), 0, 0);
    layout->addWidget(edits.length, 0, 1);
    layout->addWidget(new QLabel(tr("Volume Start:"), group), 1, 0);
    layout->addWidget(edits.volStart, 1, 1);
    layout->addWidget(new QLabel(tr("Volume End:"), group), 2, 0);
    layout->addWidget(edits.volEnd, 2, 1);
    layout->addWidget(new QLabel(tr("Type:"), group), 3, 0);
    layout->addWidget(edits.type, 3, 1);
    layout->addWidget(new QLabel(tr("Current Time:"), group), 4, 0);
    layout->addWidget(edits.currTime, 4, 1);
    layout->addWidget(edits.stopWhenDone, 5, 0, 1, 2);
    layout->addWidget(edits.fadeSoftVol, 6, 0, 1, 2);
    return group;
}

QWinSound::QWinSound(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plSound::kClassIndex, parent)
{
    plSound* sound = plSound::Convert(fCreatable, true);

    fSynchObjLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);

    // Generic so that fTime and the volumes each keep their own type up to setValue.
    auto makeFloat = [this](auto value) {
        auto* edit = new QFloatEdit(this);
        edit->setValue(value);
        return edit;
    };
    auto makeInt = [this](int value) {
        auto* edit = new QIntEdit(this);
        edit->setValue(value);
        return edit;
    };
    fTime = makeFloat(sound->fTime);
    fMaxFalloff = makeInt(sound->fMaxFalloff);
    fMinFalloff = makeInt(sound->fMinFalloff);
    fCurrVolume = makeFloat(sound->fCurrVolume);
    fDesiredVol = makeFloat(sound->fDesiredVol);
    fType = new QComboBox(this);
    fType->addItems({ tr("Sound FX"), tr("Ambience"), tr("Background Music"), tr("GUI Sound"),
        tr("NPC Voices") });
    // Here too the index is the stored number, so Sound FX is 0 and NPC Voices is 4; reordering
    // the items would change the meaning of existing data.
    fType->setCurrentIndex(sound->fType);
    fOuterVol = makeInt(sound->fOuterVol);
    fInnerCone = makeInt(sound->fInnerCone);
    fOuterCone = makeInt(sound->fOuterCone);
    fFadedVolume = makeFloat(sound->fFadedVolume);
    // Made without makeInt because the priority needs limits: commitEdits narrows it to 8 bits,
    // where 256 would turn into 0.
    fPriority = new QIntEdit(this);
    fPriority->setRange(0, 255);
    fPriority->setValue(sound->fPriority);
    fPlaying = new QCheckBox(tr("Playing"), this);
    fPlaying->setChecked(sound->fPlaying);
    fSubtitle = new QLineEdit(toQString(sound->getSubtitleId()), this);

    struct Flag {
        int bit;
        const char* text;
        int row, column;
    };
    // Bits 0 to 8 run down the three columns in order, three to a column. The bit number is also
    // the shift used below, so it must match the position in fProperties.
    static const Flag flags[] = {
        { 0, QT_TR_NOOP("Is 3D Sound"), 0, 0 },
        { 1, QT_TR_NOOP("Disable LOD"), 1, 0 },
        { 2, QT_TR_NOOP("Looping"), 2, 0 },
        { 3, QT_TR_NOOP("Auto Start"), 0, 1 },
        { 4, QT_TR_NOOP("Local Only"), 1, 1 },
        { 5, QT_TR_NOOP("Load Only on Call"), 2, 1 },
        { 6, QT_TR_NOOP("Fully Disabled"), 0, 2 },
        { 7, QT_TR_NOOP("Don't Fade"), 1, 2 },
        { 8, QT_TR_NOOP("Incidental"), 2, 2 },
    };
    fProperties = new QFlagGroup(tr("Properties"), this);
    // Shifting the bit down to position 0 and masking gives 0 or 1. With a word of 36, bits 2 and
    // 5 give 1, so Looping and Load Only on Call start ticked.
    for (const Flag& flag : flags)
        fProperties->addFlag(
            flag.bit, tr(flag.text), flag.row, flag.column, (sound->fProperties >> flag.bit) & 1);

    // The fade edits are filled as a side effect, so both calls must come before any commitEdits.
    QGroupBox* grpFadeIn = fadeGroup(tr("Fade In Parameters"), sound->fFadeInParams, fFadeIn);
    QGroupBox* grpFadeOut = fadeGroup(tr("Fade Out Parameters"), sound->fFadeOutParams, fFadeOut);

    fSoftRegionLink = FormPattern::keyLink(this, sound->getSoftRegion(), QString(), kNull);
    fDataBufferLink = FormPattern::keyLink(this, sound->getDataBuffer(), QString(), kNull);
    fSoftOcclusionLink
        = FormPattern::keyLink(this, sound->getSoftOcclusionRegion(), QString(), kNull);

    auto* eaxWidget = new QWidget(this);
    auto* eaxLayout = new QHBoxLayout(eaxWidget);
    eaxLayout->setContentsMargins(0, 0, 0, 0);
    eaxLayout->setSpacing(4);
    fEaxLink = new QLinkLabel(tr("EAX Settings"), eaxWidget);
    eaxLayout->addWidget(fEaxLink);
    // The stretch takes up the spare width and keeps the link at the left, no wider than it needs.
    eaxLayout->addStretch();

    // Four columns form two caption and value pairs. Wide rows span all four or the last three,
    // and the two fade boxes share row 9 with two columns each.
    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fSynchObjLink, 0, 0, 1, 4);
    auto label = [this, layout](const QString& text, int row, int col) {
        layout->addWidget(new QLabel(text, this), row, col);
    };
    label(tr("Time:"), 1, 0);
    layout->addWidget(fTime, 1, 1);
    label(tr("Max Falloff:"), 2, 0);
    layout->addWidget(fMaxFalloff, 2, 1);
    label(tr("Min Falloff:"), 3, 0);
    layout->addWidget(fMinFalloff, 3, 1);
    label(tr("Current Vol:"), 4, 0);
    layout->addWidget(fCurrVolume, 4, 1);
    label(tr("Desired Vol:"), 5, 0);
    layout->addWidget(fDesiredVol, 5, 1);
    label(tr("Type:"), 6, 0);
    layout->addWidget(fType, 6, 1);
    label(tr("Outer Volume:"), 1, 2);
    layout->addWidget(fOuterVol, 1, 3);
    label(tr("Inner Cone:"), 2, 2);
    layout->addWidget(fInnerCone, 2, 3);
    label(tr("Outer Cone:"), 3, 2);
    layout->addWidget(fOuterCone, 3, 3);
    label(tr("Faded Volume:"), 4, 2);
    layout->addWidget(fFadedVolume, 4, 3);
    label(tr("Priority:"), 5, 2);
    layout->addWidget(fPriority, 5, 3);
    layout->addWidget(fPlaying, 6, 2, 1, 2);
    label(tr("Subtitle ID:"), 7, 0);
    layout->addWidget(fSubtitle, 7, 1, 1, 3);
    layout->addWidget(fProperties, 8, 0, 1, 4);
    layout->addWidget(grpFadeIn, 9, 0, 1, 2);
    layout->addWidget(grpFadeOut, 9, 2, 1, 2);
    label(tr("Soft Region:"), 10, 0);
    layout->addWidget(fSoftRegionLink, 10, 1, 1, 3);
    label(tr("Data Buffer:"), 11, 0);
    layout->addWidget(fDataBufferLink, 11, 1, 1, 3);
    label(tr("Soft Occlusion:"), 12, 0);
    layout->addWidget(fSoftOcclusionLink, 12, 1, 1, 3);
    layout->addWidget(eaxWidget, 13, 0, 1, 4);

    connect(fEaxLink, &QLinkLabel::activated, this, &QWinSound::editEaxSettings);
    connect(fSoftRegionLink, &QCreatableLink::addObject, this, &QWinSound::setSoftRegion);
    connect(fSoftRegionLink, &QCreatableLink::delObject, this, &QWinSound::unsetSoftRegion);
    connect(fDataBufferLink, &QCreatableLink::addObject, this, &QWinSound::setDataBuffer);
    connect(fDataBufferLink, &QCreatableLink::delObject, this, &QWinSound::unsetDataBuffer);
    connect(
        fSoftOcclusionLink, &QCreatableLink::addObject, this, &QWinSound::setSoftOcclusionRegion);
    connect(
        fSoftOcclusionLink, &QCreatableLink::delObject, this, &QWinSound::unsetSoftOcclusionRegion);
}

// Reverses fadeGroup for one fade. The type is written only when an item is selected, so an
// unlisted value survives; the other fields are overwritten regardless.
void QWinSound::commitFade(const FadeEdits& edits, plFadeParams& fade)
{
    fade.fLengthInSecs = edits.length->floatValue();
    fade.fVolStart = edits.volStart->floatValue();
    fade.fVolEnd = edits.volEnd->floatValue();
    if (edits.type->currentIndex() >= 0)
        fade.fType = uint8_t(edits.type->currentIndex());
    fade.fCurrTime = edits.currTime->floatValue();
    fade.fStopWhenDone = edits.stopWhenDone->isChecked();
    fade.fFadeSoftVol = edits.fadeSoftVol->isChecked();
}

void QWinSound::commitEdits()
{
    plSound* sound = plSound::Convert(fCreatable, true);
    // Read with value() where the volumes use floatValue(), so the time does not pass through that
    // float accessor.
    sound->fTime = fTime->value();
    sound->fMaxFalloff = fMaxFalloff->value();
    sound->fMinFalloff = fMinFalloff->value();
    sound->fOuterVol = fOuterVol->value();
    sound->fInnerCone = fInnerCone->value();
    sound->fOuterCone = fOuterCone->value();
    sound->fCurrVolume = fCurrVolume->floatValue();
    sound->fDesiredVol = fDesiredVol->floatValue();
    sound->fFadedVolume = fFadedVolume->floatValue();
    // A stored type without an item shows none and is kept.
    if (fType->currentIndex() >= 0)
        sound->fType = uint8_t(fType->currentIndex());
    sound->fPriority = uint8_t(fPriority->value());
    sound->fPlaying = fPlaying->isChecked();
    FormPattern::writeText(sound->fSubtitleId, fSubtitle->text());
    // As the result replaces the whole word, the old word is passed in for flagsWord to work from;
    // the table covers only bits 0 to 8.
    sound->fProperties = fProperties->flagsWord(sound->fProperties);
    commitFade(fFadeIn, sound->fFadeInParams);
    commitFade(fFadeOut, sound->fFadeOutParams);
}

// These supply the set and unset slots that the constructor connects for the three links. A
// property name, its link and the class number belong together: the data buffer passes 41, both
// regions pass -1.
FORM_KEY_LINK_SLOTS(QWinSound, plSound, SoftRegion, SoftRegion, fSoftRegionLink, -1, kNull)
FORM_KEY_LINK_SLOTS(QWinSound, plSound, DataBuffer, DataBuffer, fDataBufferLink, 41, kNull)
FORM_KEY_LINK_SLOTS(
    QWinSound, plSound, SoftOcclusionRegion, SoftOcclusionRegion, fSoftOcclusionLink, -1, kNull)

void QWinSound::editEaxSettings()
{
    plSound* sound = plSound::Convert(fCreatable, true);
    // The window gets the address of the settings within the sound, not a copy, so the sound has
    // to outlive it. With no parent it is a separate top-level window that does not close with
    // this form.
    auto* window = new QEaxSourceSettings(&sound->fEAXSettings, nullptr);
    // The window also learns which object and key the settings belong to, before it is shown.
    window->setHolder(sound->getKey(), sound);
    window->setWindowTitle(tr("EAX Settings: %1").arg(toQString(sound->getKey()->getName())));
    window->show();
}
