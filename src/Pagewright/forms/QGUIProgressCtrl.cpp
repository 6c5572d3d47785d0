/*
 * Copies a progress bar's flags, values, animation name and animation keys into widgets and back.
 * The class connects no signals of its own, so edits in those widgets wait for commitEdits, which
 * writes them in one pass.
 */
#include "QGUIProgressCtrl.h"

#include "FormPattern.h"
#include "Objects/GUI/pfGUIProgressCtrl.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"
#include "QKeyList.h"
#include "StringConvert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QGUIProgressCtrl::QGUIProgressCtrl(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUIProgressCtrl::kClassIndex, parent)
{
    pfGUIProgressCtrl* ctrl = pfGUIProgressCtrl::Convert(fCreatable, true);

    fControlModLink = GUIFormSupport::commonLink(this);
    fFlags = GUIFormSupport::ownFlags(this, ctrl->getFlags(),
        { tr("Reverse Values"), tr("Left-Right Orientation"), tr("Map to Screen Range"),
            tr("Trigger Only on MouseUp"), tr("Map to Anim Range") });
    fValues = GUIFormSupport::valueFields(this, ctrl);
    fAnimName = new QLineEdit(toQString(ctrl->fAnimName), this);
    fAnimKeys = FormPattern::keyList(ctrl->getKey(), ctrl->fAnimKeys, this);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fControlModLink, 0, 0, 1, 3);
    layout->addWidget(fFlags, 1, 0, 1, 3);
    // The value rows start at row 2 and have rows 2 and 3 to themselves, as the animation name
    // follows at row 4.
    GUIFormSupport::addValueRows(layout, 2, fValues);
    layout->addWidget(new QLabel(tr("Anim Name:"), this), 4, 0);
    layout->addWidget(fAnimName, 4, 1, 1, 2);
    layout->addWidget(fAnimKeys, 5, 0, 1, 3);
    fAnimKeys->adjustColumns();
}

void QGUIProgressCtrl::commitEdits()
{
    pfGUIProgressCtrl* ctrl = pfGUIProgressCtrl::Convert(fCreatable, true);
    fFlags->writeBits(ctrl->getFlags());
    GUIFormSupport::commitValueFields(fValues, ctrl);
    FormPattern::writeText(ctrl->fAnimName, fAnimName->text());
    // The first lambda empties the object's keys and the second appends one, which lets the
    // object's keys be rebuilt from the rows of the list.
    FormPattern::commitKeyList(
        fAnimKeys, [ctrl] { ctrl->clearAnimKeys(); }, [ctrl](plKey key) { ctrl->addAnimKey(key); });
}
