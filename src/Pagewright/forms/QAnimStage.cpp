/*
 * Loads one animation stage into widgets and stores them back in commitEdits; in between, only the
 * widgets change. The four type fields share a pair of helpers: typeBox picks or adds an item for
 * the stored number, and typeValue turns the chosen item back into a number. The two target
 * numbers are editable only while their check boxes are on.
 */
#include "QAnimStage.h"

#include "FormPattern.h"
#include "Objects/Animation/plAnimStage.h"
#include "QFlagGroup.h"
#include "QIntEdit.h"
#include "StringConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

// The position of a name is the value stored in the stage, so entries must not be reordered and
// new ones belong at the end. The extern declaration in the header gives this const list external
// linkage.
const QStringList stageForwardTypeNames
    = { QStringLiteral("None"), QStringLiteral("Key"), QStringLiteral("Auto") };
const QStringList stageAdvanceTypeNames = { QStringLiteral("None"), QStringLiteral("On Move"),
    QStringLiteral("Auto"), QStringLiteral("Any Key") };

namespace {

/// A combo of names whose item index is the stored value. A value outside
/// the table shows as an extra item holding its number, so that opening and
/// closing the form keeps it.
QComboBox* typeBox(QWidget* parent, const QStringList& names, int32_t value)
{
    auto* box = new QComboBox(parent);
    box->addItems(names);
    if (value >= 0 && value < names.size()) {
        box->setCurrentIndex(value);
    } else {
        // The number is kept as item data because the index no longer equals it. With three names
        // and a stored 7, the extra item gets index 3 and data 7.
        box->addItem(QStringLiteral("%1").arg(value), int(value));
        box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

// Undoes typeBox. Named items were added without data, so their index is the answer; the extra
// item has data, which wins. For a stored 7 this gives 7, not the index 3.
int32_t typeValue(const QComboBox* box)
{
    const QVariant kept = box->currentData();
    return kept.isValid() ? kept.toInt() : box->currentIndex();
}

} // namespace

QAnimStage::QAnimStage(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plAnimStage::kClassIndex, parent)
{
    plAnimStage* stage = plAnimStage::Convert(fCreatable, true);

    fNotify = new QFlagGroup(tr("Notify On"), this);
    // The bit number given first has to name the same bit as the mask tested at the end of the
    // call.
    fNotify->addFlag(0, tr("Enter"), 0, 0, stage->fNotify & plAnimStage::kNotifyEnter);
    fNotify->addFlag(1, tr("Loop"), 1, 0, stage->fNotify & plAnimStage::kNotifyLoop);
    fNotify->addFlag(2, tr("Advance"), 0, 1, stage->fNotify & plAnimStage::kNotifyAdvance);
    fNotify->addFlag(3, tr("Regress"), 1, 1, stage->fNotify & plAnimStage::kNotifyRegress);

    fForward = typeBox(this, stageForwardTypeNames, stage->fForwardType);
    fBackward = typeBox(this, stageForwardTypeNames, stage->fBackType);
    fAdvance = typeBox(this, stageAdvanceTypeNames, stage->fAdvanceType);
    fRegress = typeBox(this, stageAdvanceTypeNames, stage->fRegressType);

    fName = new QLineEdit(toQString(stage->getAnimName()), this);
    fLoops = new QIntEdit(this);
    fLoops->setValue(stage->fLoops);
    fDoAdvanceTo = new QCheckBox(tr("Advance To:"), this);
    fDoAdvanceTo->setChecked(stage->fDoAdvanceTo);
    fAdvanceTo = new QIntEdit(this);
    fAdvanceTo->setValue(stage->fAdvanceTo);
    // Set by hand because the toggled connection is made further down and so misses the initial
    // setChecked.
    fAdvanceTo->setEnabled(stage->fDoAdvanceTo);
    fDoRegressTo = new QCheckBox(tr("Regress To:"), this);
    fDoRegressTo->setChecked(stage->fDoRegressTo);
    fRegressTo = new QIntEdit(this);
    fRegressTo->setValue(stage->fRegressTo);
    fRegressTo->setEnabled(stage->fDoRegressTo);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fNotify, 0, 0, 1, 5);
    layout->addWidget(new QLabel(tr("Forward Type:"), this), 1, 0);
    layout->addWidget(fForward, 1, 1);
    layout->addItem(
        new QSpacerItem(8, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum), 1, 2);
    layout->addWidget(new QLabel(tr("Advance Type:"), this), 1, 3);
    layout->addWidget(fAdvance, 1, 4);
    layout->addWidget(new QLabel(tr("Backward Type:"), this), 2, 0);
    layout->addWidget(fBackward, 2, 1);
    layout->addWidget(new QLabel(tr("Regress Type:"), this), 2, 3);
    layout->addWidget(fRegress, 2, 4);
    layout->addWidget(new QLabel(tr("Animation Name:"), this), 3, 0);
    layout->addWidget(fName, 3, 1, 1, 4);
    layout->addWidget(new QLabel(tr("Loops:"), this), 4, 0);
    layout->addWidget(fLoops, 4, 1, 1, 4);
    layout->addWidget(fDoAdvanceTo, 5, 0);
    layout->addWidget(fAdvanceTo, 5, 1, 1, 4);
    layout->addWidget(fDoRegressTo, 6, 0);
    layout->addWidget(fRegressTo, 6, 1, 1, 4);

    connect(fDoAdvanceTo, &QCheckBox::toggled, fAdvanceTo, &QWidget::setEnabled);
    connect(fDoRegressTo, &QCheckBox::toggled, fRegressTo, &QWidget::setEnabled);
}

void QAnimStage::commitEdits()
{
    plAnimStage* stage = plAnimStage::Convert(fCreatable, true);
    stage->fNotify = uint8_t(fNotify->flagsWord(stage->fNotify));
    stage->fForwardType = typeValue(fForward);
    stage->fBackType = typeValue(fBackward);
    stage->fAdvanceType = typeValue(fAdvance);
    stage->fRegressType = typeValue(fRegress);
    FormPattern::writeText(stage->fAnimName, fName->text());
    stage->fLoops = fLoops->value();
    // Both targets are stored even when their boxes are off, so a disabled number is kept for when
    // the box is checked again.
    stage->fAdvanceTo = fAdvanceTo->value();
    stage->fRegressTo = fRegressTo->value();
    stage->fDoAdvanceTo = fDoAdvanceTo->isChecked();
    stage->fDoRegressTo = fDoRegressTo->isChecked();
}
