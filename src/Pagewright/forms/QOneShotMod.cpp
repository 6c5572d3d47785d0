/*
 * Shows a plOneShotMod in widgets and copies their values back into it. The constructor reads the
 * modifier once to fill the fields, and flag, name and duration edits then stay in the widgets
 * until commitEdits runs. Both methods reach the object through the inherited fCreatable, so the
 * form keeps no pointer of its own to the modifier.
 */
#include "QOneShotMod.h"

#include "FormPattern.h"
#include "Objects/Modifier/plOneShotMod.h"
#include "QCreatableLink.h"
#include "QFloatEdit.h"
#include "StringConvert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

QOneShotMod::QOneShotMod(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plOneShotMod::kClassIndex, parent)
{
    plOneShotMod* mod = plOneShotMod::Convert(fCreatable, true);

    fSynchObjLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);

    // Four separate booleans, not bits of one word.
    auto* grpFlags = new QGroupBox(tr("OneShot Flags"), this);
    auto* layFlags = new QGridLayout(grpFlags);
    layFlags->setVerticalSpacing(0);
    layFlags->setHorizontalSpacing(8);
    // Creates a box that already shows the model's value and places it by row and column, so the
    // flags form a two by two grid: No Seek, for example, lands at row 1, column 1.
    auto makeBox = [grpFlags, layFlags](const QString& text, bool checked, int row, int col) {
        auto* box = new QCheckBox(text, grpFlags);
        box->setChecked(checked);
        layFlags->addWidget(box, row, col);
        return box;
    };
    fDrivable = makeBox(tr("Drivable"), mod->fDrivable, 0, 0);
    fReversable = makeBox(tr("Reversable"), mod->fReversable, 0, 1);
    fSmartSeek = makeBox(tr("Smart Seek"), mod->fSmartSeek, 1, 0);
    fNoSeek = makeBox(tr("No Seek"), mod->fNoSeek, 1, 1);

    fAnimName = new QLineEdit(toQString(mod->getAnimName()), this);
    fSeekDuration = new QFloatEdit(this);
    fSeekDuration->setValue(mod->fSeekDuration);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fSynchObjLink, 0, 0, 1, 2);
    layout->addWidget(grpFlags, 1, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Animation:"), this), 2, 0);
    layout->addWidget(fAnimName, 2, 1);
    layout->addWidget(new QLabel(tr("Seek Duration:"), this), 3, 0);
    layout->addWidget(fSeekDuration, 3, 1);
}

// Assigns the flags and the duration whether or not the user touched them. The synch link is not
// written here.
void QOneShotMod::commitEdits()
{
    plOneShotMod* mod = plOneShotMod::Convert(fCreatable, true);
    mod->fDrivable = fDrivable->isChecked();
    mod->fReversable = fReversable->isChecked();
    mod->fSmartSeek = fSmartSeek->isChecked();
    mod->fNoSeek = fNoSeek->isChecked();
    FormPattern::writeText(mod->fAnimName, fAnimName->text());
    mod->fSeekDuration = fSeekDuration->floatValue();
}
