/*
 * Edits a knob control: its own flags, a group of value fields, the animation name and keys, and a
 * start and an end position. The constructor loads all of these into widgets and commitEdits
 * writes them back. Flags and value fields go through shared helpers, whereas the two positions
 * are split into single floats and put together again here.
 */
#include "QGUIKnobCtrl.h"

#include "FormPattern.h"
#include "Objects/GUI/pfGUIKnobCtrl.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"
#include "QFloatEdit.h"
#include "QKeyList.h"
#include "StringConvert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QGUIKnobCtrl::QGUIKnobCtrl(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUIKnobCtrl::kClassIndex, parent)
{
    pfGUIKnobCtrl* knob = pfGUIKnobCtrl::Convert(fCreatable, true);

    fControlModLink = GUIFormSupport::commonLink(this);
    // The labels are matched to flags by their place in this list, so a reordering would relabel
    // existing flags.
    fFlags = GUIFormSupport::ownFlags(this, knob->getFlags(),
        { tr("Reverse Values"), tr("Left-Right Orientation"), tr("Map to Screen Range"),
            tr("Trigger Only on MouseUp"), tr("Map to Anim Range") });
    fValues = GUIFormSupport::valueFields(this, knob);
    fAnimName = new QLineEdit(toQString(knob->getAnimName()), this);
    fAnimationKeys = FormPattern::keyList(knob->getKey(), knob->fAnimationKeys, this);
    // The components are put into arrays so one loop can build both rows; index 0 is x, 1 is y and
    // 2 is z, and commitEdits relies on the same order.
    const float start[] = { knob->fAnimStartPos.x, knob->fAnimStartPos.y, knob->fAnimStartPos.z };
    const float end[] = { knob->fAnimEndPos.x, knob->fAnimEndPos.y, knob->fAnimEndPos.z };
    for (int axis = 0; axis < 3; ++axis) {
        fStartPos[axis] = GUIFormSupport::floatField(this, start[axis]);
        fEndPos[axis] = GUIFormSupport::floatField(this, end[axis]);
    }

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fControlModLink, 0, 0, 1, 4);
    layout->addWidget(fFlags, 1, 0, 1, 4);
    // The value fields start at row 2 and the next widget is placed at row 4, which leaves them
    // rows 2 and 3.
    GUIFormSupport::addValueRows(layout, 2, fValues);
    layout->addWidget(new QLabel(tr("Anim Name:"), this), 4, 0);
    layout->addWidget(fAnimName, 4, 1, 1, 3);
    layout->addWidget(fAnimationKeys, 5, 0, 1, 4);
    layout->addWidget(new QLabel(tr("Start Pos:"), this), 6, 0);
    layout->addWidget(new QLabel(tr("End Pos:"), this), 7, 0);
    for (int axis = 0; axis < 3; ++axis) {
        // Column 0 holds the row's label, so x goes to column 1, y to 2 and z to 3.
        layout->addWidget(fStartPos[axis], 6, axis + 1);
        layout->addWidget(fEndPos[axis], 7, axis + 1);
    }
    fAnimationKeys->adjustColumns();
}

void QGUIKnobCtrl::commitEdits()
{
    pfGUIKnobCtrl* knob = pfGUIKnobCtrl::Convert(fCreatable, true);
    fFlags->writeBits(knob->getFlags());
    // Takes the same fValues that valueFields filled from this knob in the constructor.
    GUIFormSupport::commitValueFields(fValues, knob);
    FormPattern::writeText(knob->fAnimName, fAnimName->text());
    FormPattern::commitKeyList(
        fAnimationKeys, [knob] { knob->clearAnimationKeys(); },
        [knob](plKey key) { knob->addAnimationKey(key); });
    // All three fields are read and the vector is replaced as a whole, even if only one component
    // was edited.
    knob->fAnimStartPos = hsVector3(GUIFormSupport::floatValue(fStartPos[0]),
        GUIFormSupport::floatValue(fStartPos[1]), GUIFormSupport::floatValue(fStartPos[2]));
    knob->fAnimEndPos = hsVector3(GUIFormSupport::floatValue(fEndPos[0]),
        GUIFormSupport::floatValue(fEndPos[1]), GUIFormSupport::floatValue(fEndPos[2]));
}
