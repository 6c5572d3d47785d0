/*
 * Edits the EAX settings that sit inside a sound, in a window that works on copies held by its
 * widgets. The constructor loads the widgets, setHolder names the sound that contains the
 * settings, and closeEvent writes the values back if that sound is still the one loaded under its
 * key. There is no cancel path: closing is what commits. The page is reported as changed when the
 * sound's serialized bytes differ before and after the write.
 */
#include "QEaxSourceSettings.h"

#include "Objects/Audio/plEAXSourceSettings.h"
#include "Objects/hsKeyedObject.h"
#include "PagewrightMain.h"
#include "QCreatable.h"
#include "QFloatEdit.h"
#include "QIntEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// Makes an editor for a setting stored as int16_t. Its limits are those of the type, so the
// narrowing casts in closeEvent keep an in-range value intact.
QIntEdit* shortEdit(QWidget* parent)
{
    auto* edit = new QIntEdit(parent);
    edit->setRange(-32768, 32767);
    return edit;
}

} // namespace

// Builds one titled group and hands its four editors back through edits. The starts and ends
// groups share this code, so a row added here shows up in both and also needs its lines in the
// load and write loops.
QGroupBox* QEaxSourceSettings::softGroup(const QString& title, SoftEdits& edits)
{
    auto* group = new QGroupBox(title, this);
    auto* layout = new QGridLayout(group);
    layout->setVerticalSpacing(4);
    layout->setHorizontalSpacing(8);
    edits.occlusion = shortEdit(group);
    edits.lfRatio = new QFloatEdit(group);
    edits.roomRatio = new QFloatEdit(group);
    edits.directRatio = new QFloatEdit(group);
    layout->addWidget(new QLabel(tr("Occlusion:"), group), 0, 0);
    layout->addWidget(edits.occlusion, 0, 1);
    layout->addWidget(new QLabel(tr("LF Ratio:"), group), 1, 0);
    layout->addWidget(edits.lfRatio, 1, 1);
    layout->addWidget(new QLabel(tr("Room Ratio:"), group), 2, 0);
    layout->addWidget(edits.roomRatio, 2, 1);
    layout->addWidget(new QLabel(tr("Direct Ratio:"), group), 3, 0);
    layout->addWidget(edits.directRatio, 3, 1);
    return group;
}

QEaxSourceSettings::QEaxSourceSettings(plEAXSourceSettings* settings, QWidget* parent)
    : QWidget(parent)
    , fSettings(settings)
{
    // Nothing reopens a closed window, so it goes when it closes. Like the
    // forms, it does not keep the program running once the main window
    // has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt counts open top-level windows when deciding whether to quit; this one is left out of that
    // count.
    setAttribute(Qt::WA_QuitOnClose, false);

    fEnabled = new QCheckBox(tr("Enabled"), this);
    // The box starts checked on purpose. The stored state is applied at the end of the
    // constructor, and toggled is emitted only on a change, so a stored "off" then greys out the
    // fields. Starting unchecked would emit nothing for "off" and leave them editable.
    fEnabled->setChecked(true);
    fRoomAuto = new QCheckBox(tr("Room Auto"), this);
    fRoomHFAuto = new QCheckBox(tr("Room HF Auto"), this);
    fRoom = shortEdit(this);
    fRoomHF = shortEdit(this);
    fOutsideVolHF = shortEdit(this);
    fAirAbsorption = new QFloatEdit(this);
    fRoomRolloff = new QFloatEdit(this);
    fDopplerFactor = new QFloatEdit(this);
    fRolloffFactor = new QFloatEdit(this);
    fOcclusionSoftValue = new QFloatEdit(this);
    fSoftStartsGroup = softGroup(tr("Soft Starts"), fSoftStarts);
    fSoftEndsGroup = softGroup(tr("Soft Ends"), fSoftEnds);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setVerticalSpacing(4);
    layout->setHorizontalSpacing(8);
    layout->addWidget(fEnabled, 0, 0, 1, 2);
    layout->addWidget(fRoomAuto, 1, 0, 1, 2);
    layout->addWidget(fRoomHFAuto, 2, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Room:"), this), 3, 0);
    layout->addWidget(fRoom, 3, 1);
    layout->addWidget(new QLabel(tr("Room HF:"), this), 4, 0);
    layout->addWidget(fRoomHF, 4, 1);
    layout->addWidget(new QLabel(tr("Outside Vol HF:"), this), 5, 0);
    layout->addWidget(fOutsideVolHF, 5, 1);
    layout->addWidget(new QLabel(tr("Air Absorption:"), this), 1, 2);
    layout->addWidget(fAirAbsorption, 1, 3);
    layout->addWidget(new QLabel(tr("Room Rolloff:"), this), 2, 2);
    layout->addWidget(fRoomRolloff, 2, 3);
    layout->addWidget(new QLabel(tr("Doppler Factor:"), this), 3, 2);
    layout->addWidget(fDopplerFactor, 3, 3);
    layout->addWidget(new QLabel(tr("Rolloff Factor:"), this), 4, 2);
    layout->addWidget(fRolloffFactor, 4, 3);
    layout->addWidget(new QLabel(tr("Occlusion Soft Val:"), this), 5, 2);
    layout->addWidget(fOcclusionSoftValue, 5, 3);
    layout->addWidget(fSoftStartsGroup, 6, 0, 1, 2);
    layout->addWidget(fSoftEndsGroup, 6, 2, 1, 2);

    // Each widget follows the box directly through its setEnabled slot. Disabling a group also
    // disables the editors inside it, so the soft editors need no connections of their own. A new
    // field has to be added to this list to follow the box.
    for (QWidget* w : std::initializer_list<QWidget*> { fRoomAuto, fRoomHFAuto, fRoom, fRoomHF,
             fOutsideVolHF, fAirAbsorption, fRoomRolloff, fDopplerFactor, fRolloffFactor,
             fOcclusionSoftValue, fSoftStartsGroup, fSoftEndsGroup })
        connect(fEnabled, &QCheckBox::toggled, w, &QWidget::setEnabled);

    fRoomAuto->setChecked(settings->fRoomAuto);
    fRoomHFAuto->setChecked(settings->fRoomHFAuto);
    fRoom->setValue(settings->fRoom);
    fRoomHF->setValue(settings->fRoomHF);
    fOutsideVolHF->setValue(settings->fOutsideVolHF);
    fAirAbsorption->setValue(settings->fAirAbsorptionFactor);
    fRoomRolloff->setValue(settings->fRoomRolloffFactor);
    fDopplerFactor->setValue(settings->fDopplerFactor);
    fRolloffFactor->setValue(settings->fRolloffFactor);
    fOcclusionSoftValue->setValue(settings->fOcclusionSoftValue);
    // Each pair ties a set of editors to the matching part of the settings, so one loop body
    // serves both. closeEvent uses the same pairing in the other direction.
    for (auto pair : { std::make_pair(&fSoftStarts, &settings->fSoftStarts),
             std::make_pair(&fSoftEnds, &settings->fSoftEnds) }) {
        pair.first->occlusion->setValue(pair.second->fOcclusion);
        pair.first->lfRatio->setValue(pair.second->fOcclusionLFRatio);
        pair.first->roomRatio->setValue(pair.second->fOcclusionRoomRatio);
        pair.first->directRatio->setValue(pair.second->fOcclusionDirectRatio);
    }
    // Must come after the connections above, because this change of state is what sets the fields'
    // enabled state.
    fEnabled->setChecked(settings->fEnabled);
}

// Call this before the window closes. Without a holder, closeEvent writes with no check that the
// settings still exist and reports no page change. The pointer is kept beside the key so that a
// sound re-read under the same key can be told from the one being edited.
void QEaxSourceSettings::setHolder(const plKey& key, const plCreatable* sound)
{
    fHolderKey = key;
    fHolder = sound;
}

// Writes the widgets into the settings and lets the window close. fSettings points into the sound,
// so it is followed only after the check on the holder. If the sound has gone, the edits are
// dropped and the window still closes.
void QEaxSourceSettings::closeEvent(QCloseEvent* event)
{
    // A sound unloaded with its page (or re-read) is not written into.
    const bool alive = !fHolder || (fHolderKey.isLoaded() && fHolderKey->getObj() == fHolder);
    if (alive) {
        const PlasmaVer ver = PlasmaVer::Universal;
        // Taken before the first assignment, since the settings are changed in place and the old
        // state could not be recovered later.
        const QByteArray before = QCreatable::objectBytes(fHolder, ver);
        plEAXSourceSettings* s = fSettings;
        s->fRoomAuto = fRoomAuto->isChecked();
        s->fRoomHFAuto = fRoomHFAuto->isChecked();
        // Disabled fields are written too: switching the box off does not stop their values from
        // being stored here.
        s->fRoom = int16_t(fRoom->value());
        s->fRoomHF = int16_t(fRoomHF->value());
        s->fOutsideVolHF = int16_t(fOutsideVolHF->value());
        s->fAirAbsorptionFactor = fAirAbsorption->floatValue();
        s->fRoomRolloffFactor = fRoomRolloff->floatValue();
        s->fDopplerFactor = fDopplerFactor->floatValue();
        s->fRolloffFactor = fRolloffFactor->floatValue();
        s->fOcclusionSoftValue = fOcclusionSoftValue->floatValue();
        for (auto pair : { std::make_pair(&fSoftStarts, &s->fSoftStarts),
                 std::make_pair(&fSoftEnds, &s->fSoftEnds) }) {
            pair.second->fOcclusion = int16_t(pair.first->occlusion->value());
            pair.second->fOcclusionLFRatio = pair.first->lfRatio->floatValue();
            pair.second->fOcclusionRoomRatio = pair.first->roomRatio->floatValue();
            pair.second->fOcclusionDirectRatio = pair.first->directRatio->floatValue();
        }
        // The enabled state goes through a method, and after the fields, so anything that call
        // does to the settings stands over the values written above.
        s->enable(fEnabled->isChecked());
        PagewrightMain* main = mainWindow();
        // Closing without a real change leaves the page unmarked, as the bytes then match.
        // Comparing the whole sound avoids a separate test for each field.
        if (main && fHolder && QCreatable::objectBytes(fHolder, ver) != before)
            main->notePageChanged(fHolderKey->getLocation());
    }
    event->accept();
}
