/*
 * Connects the widgets of a time converter to the object behind them. Each curve link asks for a
 * curve by class number; the matching slot makes it with newCurve and passes it to replaceCurve,
 * the one place where a curve is exchanged. Callback rows run parallel to the converter's callback
 * vector, so a row number serves as vector index and both must be changed together. Before a
 * callback or curve is dropped, the forms open on it are discarded.
 */
#include "QAnimTimeConvert.h"

#include "FormPattern.h"
#include "Objects/Animation/plAnimTimeConvert.h"
#include "QATCCurveLink.h"
#include "QDoubleListWidget.h"
#include "QFlagGroup.h"
#include "QFloatEdit.h"
#include "ResManager/plFactory.h"
#include "SubObjectForms.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

QAnimTimeConvert::QAnimTimeConvert(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plAnimTimeConvert::kClassIndex, parent)
{
    plAnimTimeConvert* atc = converter();

    struct Flag {
        int bit;
        const char* text;
        int row, column;
    };
    // The bit is a position in the flag word, while row and column only place the box. With fFlags
    // equal to 10, bits 1 and 3 are set, so Loop and Wrap start checked.
    static const Flag flags[] = {
        { 0, QT_TR_NOOP("Stopped"), 0, 0 },
        { 1, QT_TR_NOOP("Loop"), 0, 1 },
        { 2, QT_TR_NOOP("Backwards"), 0, 2 },
        { 3, QT_TR_NOOP("Wrap"), 0, 3 },
        { 4, QT_TR_NOOP("Needs Reset"), 1, 0 },
        { 5, QT_TR_NOOP("Easing In"), 1, 1 },
        { 6, QT_TR_NOOP("Forced Move"), 1, 2 },
        { 7, QT_TR_NOOP("No Callbacks"), 1, 3 },
    };
    fFlags = new QFlagGroup(tr("Flags"), this);
    for (const Flag& flag : flags)
        fFlags->addFlag(
            flag.bit, tr(flag.text), flag.row, flag.column, (atc->fFlags >> flag.bit) & 1);

    auto* grpTiming = new QGroupBox(tr("Timing Parameters"), this);
    auto* layTiming = new QGridLayout(grpTiming);
    auto makeEdit = [grpTiming](auto value) {
        auto* edit = new QFloatEdit(grpTiming);
        edit->setValue(value);
        return edit;
    };
    fBegin = makeEdit(atc->fBegin);
    fEnd = makeEdit(atc->fEnd);
    fLoopBegin = makeEdit(atc->fLoopBegin);
    fLoopEnd = makeEdit(atc->fLoopEnd);
    fSpeed = makeEdit(atc->fSpeed);
    fAnimTime = makeEdit(atc->fCurrentAnimTime);
    fWorldTime = makeEdit(atc->fLastEvalWorldTime);
    layTiming->addWidget(new QLabel(tr("Range:"), grpTiming), 0, 0);
    layTiming->addWidget(fBegin, 0, 1);
    layTiming->addWidget(fEnd, 0, 2);
    layTiming->addWidget(new QLabel(tr("Loop Range:"), grpTiming), 1, 0);
    layTiming->addWidget(fLoopBegin, 1, 1);
    layTiming->addWidget(fLoopEnd, 1, 2);
    layTiming->addWidget(new QLabel(tr("Speed:"), grpTiming), 2, 0);
    layTiming->addWidget(fSpeed, 2, 1, 1, 2);
    layTiming->addWidget(new QLabel(tr("Anim Time:"), grpTiming), 3, 0);
    layTiming->addWidget(fAnimTime, 3, 1, 1, 2);
    layTiming->addWidget(new QLabel(tr("World Time:"), grpTiming), 4, 0);
    layTiming->addWidget(fWorldTime, 4, 1, 1, 2);

    auto* tabs = new QTabWidget(this);
    fCallbacks = SubObjectForms::indexTree(tabs);
    // Row i stands for callback i; the menu and activation code below rely on that order.
    for (size_t i = 0; i < atc->fCallbacks.size(); ++i)
        SubObjectForms::addIndexRow(fCallbacks, int(i), atc->fCallbacks[i]);
    fStopPoints = new QDoubleListWidget(tabs);
    for (float point : atc->fStopPoints)
        fStopPoints->addValue(point);
    tabs->addTab(fCallbacks, tr("Callbacks"));
    tabs->addTab(fStopPoints, tr("Stop Points"));

    auto makeLink = [this](const QString& caption, plATCEaseCurve* curve) {
        auto* link = new QATCCurveLink(this);
        link->setText(caption);
        link->setCreatable(curve);
        return link;
    };
    fEaseIn = makeLink(tr("Ease In Curve"), atc->fEaseInCurve);
    fEaseOut = makeLink(tr("Ease Out Curve"), atc->fEaseOutCurve);
    fSpeedEase = makeLink(tr("Speed Ease Curve"), atc->fSpeedEaseCurve);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fFlags, 0, 0);
    layout->addWidget(grpTiming, 1, 0);
    layout->addWidget(tabs, 2, 0);
    layout->addWidget(fEaseIn, 3, 0);
    layout->addWidget(fEaseOut, 4, 0);
    layout->addWidget(fSpeedEase, 5, 0);
    SubObjectForms::fitColumns(fCallbacks);

    connect(fCallbacks, &QTreeWidget::customContextMenuRequested, this,
        &QAnimTimeConvert::callbackContextMenu);
    connect(fCallbacks, &QTreeWidget::itemActivated, this, &QAnimTimeConvert::activateCallbackItem);
    connect(fEaseIn, &QCreatableLink::createObject, this, &QAnimTimeConvert::newEaseIn);
    connect(fEaseOut, &QCreatableLink::createObject, this, &QAnimTimeConvert::newEaseOut);
    connect(fSpeedEase, &QCreatableLink::createObject, this, &QAnimTimeConvert::newSpeedEase);
    connect(fEaseIn, &QCreatableLink::delObject, this, &QAnimTimeConvert::delEaseIn);
    connect(fEaseOut, &QCreatableLink::delObject, this, &QAnimTimeConvert::delEaseOut);
    connect(fSpeedEase, &QCreatableLink::delObject, this, &QAnimTimeConvert::delSpeedEase);
}

// The cast is unchecked, so the form must be built only on a plAnimTimeConvert. Reading fCreatable
// on each call avoids a second pointer that would have to be kept in step.
plAnimTimeConvert* QAnimTimeConvert::converter() const
{
    return static_cast<plAnimTimeConvert*>(fCreatable);
}

void QAnimTimeConvert::commitEdits()
{
    plAnimTimeConvert* atc = converter();
    atc->fFlags = fFlags->flagsWord(atc->fFlags);
    atc->fBegin = fBegin->floatValue();
    atc->fEnd = fEnd->floatValue();
    atc->fLoopBegin = fLoopBegin->floatValue();
    atc->fLoopEnd = fLoopEnd->floatValue();
    atc->fSpeed = fSpeed->floatValue();
    atc->fCurrentAnimTime = fAnimTime->floatValue();
    atc->fLastEvalWorldTime = fWorldTime->value();
    // Collects the whole list and hands it over in one call, so removed entries need no separate
    // handling. An empty list passes an empty vector.
    std::vector<float> points;
    for (float value : fStopPoints->floatValues())
        points.push_back(value);
    atc->setStopPoints(points);
}

void QAnimTimeConvert::callbackContextMenu(QPoint pos)
{
    plAnimTimeConvert* atc = converter();
    switch (
        SubObjectForms::runMenu(fCallbacks, pos, tr("Add Callback..."), tr("Remove Callback"))) {
    case SubObjectForms::kAdd: {
        auto* msg = new plEventCallbackMsg;
        // The size is read before the insertion, when it equals the index of the new callback:
        // with two callbacks present, the new row is number 2. Adding the callback first would
        // make it 3.
        SubObjectForms::addIndexRow(fCallbacks, int(atc->fCallbacks.size()), msg);
        atc->addCallback(msg);
        break;
    }
    case SubObjectForms::kRemove: {
        const int row = fCallbacks->indexOfTopLevelItem(fCallbacks->currentItem());
        // The row is -1 when no item is current. That is checked before the cast to size_t, which
        // would turn -1 into a huge number.
        if (row < 0 || size_t(row) >= atc->fCallbacks.size())
            break;
        // Forms go first, while the callback still exists to identify them. The converter's entry
        // goes last, since the pointer is read from it here.
        SubObjectForms::discardFormsOf(atc->fCallbacks[row]);
        delete fCallbacks->takeTopLevelItem(row);
        atc->delCallback(unsigned(row));
        break;
    }
    case SubObjectForms::kNone:
        break;
    }
}

void QAnimTimeConvert::activateCallbackItem(QTreeWidgetItem* item, int)
{
    plAnimTimeConvert* atc = converter();
    const int row = fCallbacks->indexOfTopLevelItem(item);
    if (row >= 0 && size_t(row) < atc->fCallbacks.size())
        SubObjectForms::openSubObject(this, atc->fCallbacks[row]);
}

void QAnimTimeConvert::replaceCurve(QATCCurveLink* link, plATCEaseCurve* old, plATCEaseCurve* curve,
    void (plAnimTimeConvert::*setter)(plATCEaseCurve*))
{
    if (old && old != curve)
        SubObjectForms::discardFormsOf(old);
    (converter()->*setter)(curve);
    // The link still refers to the old curve at this point and must be moved on before its menu or
    // form is used again.
    link->setCreatable(curve);
}

namespace {

// Makes an object of the given class and passes its ownership to the caller. If the class is not
// an ease curve, the object is freed and null returned; deleting a null obj does nothing.
plATCEaseCurve* newCurve(short type)
{
    plCreatable* obj = plFactory::Create(type);
    plATCEaseCurve* curve = plATCEaseCurve::Convert(obj, false);
    if (!curve)
        delete obj;
    return curve;
}

} // namespace

void QAnimTimeConvert::newEaseIn(short type)
{
    // The arguments are evaluated before replaceCurve runs, so the old pointer is taken while the
    // converter still holds it.
    replaceCurve(
        fEaseIn, converter()->fEaseInCurve, newCurve(type), &plAnimTimeConvert::setEaseInCurve);
}

void QAnimTimeConvert::newEaseOut(short type)
{
    replaceCurve(
        fEaseOut, converter()->fEaseOutCurve, newCurve(type), &plAnimTimeConvert::setEaseOutCurve);
}

void QAnimTimeConvert::newSpeedEase(short type)
{
    replaceCurve(fSpeedEase, converter()->fSpeedEaseCurve, newCurve(type),
        &plAnimTimeConvert::setSpeedEaseCurve);
}

void QAnimTimeConvert::delEaseIn()
{
    // Deleting is a replacement by null: the forms of the old curve go, the setter gets null and
    // the link is emptied.
    replaceCurve(fEaseIn, converter()->fEaseInCurve, nullptr, &plAnimTimeConvert::setEaseInCurve);
}

void QAnimTimeConvert::delEaseOut()
{
    replaceCurve(
        fEaseOut, converter()->fEaseOutCurve, nullptr, &plAnimTimeConvert::setEaseOutCurve);
}

void QAnimTimeConvert::delSpeedEase()
{
    replaceCurve(
        fSpeedEase, converter()->fSpeedEaseCurve, nullptr, &plAnimTimeConvert::setSpeedEaseCurve);
}
