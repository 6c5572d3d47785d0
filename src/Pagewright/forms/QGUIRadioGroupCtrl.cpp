/*
 * Keeps two widgets in step: the list of a radio group's controls and the combo that picks the
 * default among them by position. The slots controlAdded and controlRemoved repeat changes of the
 * list in the combo. Nothing reaches the object before commitEdits, which writes flags, controls
 * and default together.
 */
#include "QGUIRadioGroupCtrl.h"

#include "ClassNames.h"
#include "FormPattern.h"
#include "GUIFormSupport.h"
#include "Objects/GUI/pfGUIRadioGroupCtrl.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"
#include "QKeyList.h"
#include "StringConvert.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

QGUIRadioGroupCtrl::QGUIRadioGroupCtrl(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUIRadioGroupCtrl::kClassIndex, parent)
{
    pfGUIRadioGroupCtrl* group = pfGUIRadioGroupCtrl::Convert(fCreatable, true);

    fControlModLink = GUIFormSupport::commonLink(this);
    fFlags = GUIFormSupport::ownFlags(this, group->getFlags(), { tr("Allow No Selection") });
    fControls = new QKeyList(group->getKey(), this);
    fDefault = new QComboBox(this);
    for (const plKey& key : group->fControls) {
        fControls->addKey(key);
        controlAdded(key);
    }
    // A default outside the entries shows none, and is kept while the
    // combo shows none.
    const int defaultValue = group->fDefaultValue;
    // Qt selects the first entry when an empty combo is filled, so -1 must be set explicitly. With
    // three controls, a stored 1 selects entry 1 and leaves fUnlistedDefault at -1; a stored 5
    // selects none and is held in fUnlistedDefault.
    fDefault->setCurrentIndex(
        defaultValue >= 0 && defaultValue < fDefault->count() ? defaultValue : -1);
    fUnlistedDefault = fDefault->currentIndex() < 0 ? defaultValue : -1;

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fControlModLink, 0, 0, 1, 2);
    layout->addWidget(fFlags, 1, 0, 1, 2);
    layout->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Minimum), 2, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Controls:"), this), 3, 0, 1, 2);
    layout->addWidget(fControls, 4, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Default:"), this), 5, 0);
    layout->addWidget(fDefault, 5, 1);

    // Connected after the filling loop, which calls controlAdded itself, so a loaded key cannot
    // get a second entry.
    connect(fControls, &QKeyList::itemAdded, this, &QGUIRadioGroupCtrl::controlAdded);
    connect(fControls, &QKeyList::itemRemoved, this, &QGUIRadioGroupCtrl::controlRemoved);
    fControls->adjustColumns();
}

void QGUIRadioGroupCtrl::commitEdits()
{
    pfGUIRadioGroupCtrl* group = pfGUIRadioGroupCtrl::Convert(fCreatable, true);
    fFlags->writeBits(group->getFlags());
    FormPattern::commitKeyList(
        fControls, [group] { group->clearControls(); },
        [group](plKey key) { group->addControl(key); });
    // A stored 5 that matched no entry is written back as 5 unless an entry has been chosen since.
    group->fDefaultValue
        = fDefault->currentIndex() >= 0 ? fDefault->currentIndex() : fUnlistedDefault;
}

// The key is tested with exists() before its type and name are read through it.
void QGUIRadioGroupCtrl::controlAdded(plKey ctrl)
{
    // A key without an object (an empty choice in the list) gets an
    // entry too, so that entry i always names list row i.
    if (ctrl.exists())
        fDefault->addItem(classIcon(ctrl->getType()), toQString(ctrl->getName()));
    else
        fDefault->addItem(QString());
}

// When an earlier row goes, Qt moves the current index along with its entry: with entry 2 chosen,
// removing row 0 leaves the same control chosen at index 1.
void QGUIRadioGroupCtrl::controlRemoved(int which)
{
    fDefault->removeItem(which);
}
