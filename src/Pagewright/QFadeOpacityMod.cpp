/*
 * Fills the form of a fade-opacity modifier from the object in the constructor and copies the
 * widgets back in commitEdits. Between the two the object keeps its old values, so an edit counts
 * only after the commit. Both directions use the same flag index, kBoundsCenter, which must stay
 * the same in each.
 */
#include "QFadeOpacityMod.h"

#include "FormPattern.h"
#include "Objects/Modifier/plFadeOpacityMod.h"
#include "QCreatableLink.h"
#include "QFloatEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {
/// The modifier flag that centres the fade on the object's bounds.
constexpr size_t kBoundsCenter = 1;
}

QFadeOpacityMod::QFadeOpacityMod(plCreatable* obj, QWidget* parent)
    : QCreatable(obj, plFadeOpacityMod::kClassIndex, parent)
{
    plFadeOpacityMod* mod = plFadeOpacityMod::Convert(fCreatable, true);
    fSynchLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);
    QGroupBox* flags = new QGroupBox(tr("Flags"), this);
    QGridLayout* flagGrid = new QGridLayout(flags);
    flagGrid->setVerticalSpacing(0);
    flagGrid->setHorizontalSpacing(8);
    fBoundsCentered = new QCheckBox(tr("Bounds Centered"), flags);
    fBoundsCentered->setChecked(mod->fModFlags.get(kBoundsCenter));
    flagGrid->addWidget(fBoundsCentered, 0, 0);
    fFadeUp = new QFloatEdit(this);
    fFadeUp->setValue(mod->fFadeUp);
    fFadeDown = new QFloatEdit(this);
    fFadeDown->setValue(mod->fFadeDown);

    QGridLayout* layout = FormPattern::formGrid(this);
    // The link and the flag group span both columns; below them each time has its label in column
    // 0 and its edit in column 1.
    layout->addWidget(fSynchLink, 0, 0, 1, 2);
    layout->addWidget(flags, 1, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Fade Up:"), this), 2, 0);
    layout->addWidget(fFadeUp, 2, 1);
    layout->addWidget(new QLabel(tr("Fade Down:"), this), 3, 0);
    layout->addWidget(fFadeDown, 3, 1);
}

void QFadeOpacityMod::commitEdits()
{
    plFadeOpacityMod* mod = plFadeOpacityMod::Convert(fCreatable, true);
    // Just this one flag is written, so the modifier's other flags are not touched by the form.
    mod->fModFlags.set(kBoundsCenter, fBoundsCentered->isChecked());
    mod->fFadeUp = fFadeUp->floatValue();
    mod->fFadeDown = fFadeDown->floatValue();
}
