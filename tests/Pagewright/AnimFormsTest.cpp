/*
 * Checks the forms for animation time converters, ease curves and animation stages by driving them
 * through a real main window. A test opens a form on an object, reads or changes its widgets,
 * closes the sub-windows and then inspects the object. Edits typed into fields and check boxes are
 * looked for only after the close, whereas callbacks and linked curves change in the object while
 * the form is still open. The window and the sample converter are built anew before each test and
 * torn down after it, so no state passes between tests.
 */
#include "ClassNames.h"
#include "Objects/Animation/plAnimStage.h"
#include "Objects/Animation/plAnimTimeConvert.h"
#include "Objects/Animation/plConstAccelEaseCurve.h"
#include "Objects/Animation/plSplineEaseCurve.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QATCCurveLink.h"
#include "QATCEaseCurve.h"
#include "QAnimStage.h"
#include "QAnimTimeConvert.h"
#include "QDoubleListWidget.h"
#include "QFlagGroup.h"
#include "QFloatEdit.h"
#include "QIntEdit.h"
#include "QLinkLabel.h"
#include "QPrcEditor.h"
#include "Stream/hsRAMStream.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

/// The body of an unkeyed object as it is written into a page.
QByteArray bodyBytes(const plCreatable* obj, plResManager* mgr)
{
    // The stream version is fixed, so two results differ only if the object's written state
    // differs. The returned array is a deep copy and outlives the stream.
    hsRAMStream S(PlasmaVer::MOUL);
    obj->write(&S, mgr);
    return QByteArray(reinterpret_cast<const char*>(S.data()), int(S.size()));
}

} // namespace

// Qt Test runs init before and cleanup after each test slot. The window and settings are plain
// pointers because cleanup must delete them in a set order, ahead of the converter.
class AnimFormsTest : public QObject {
    Q_OBJECT

    IsolatedSettings* fSettings = nullptr;
    PagewrightMain* fWindow = nullptr;
    std::unique_ptr<plAnimTimeConvert> fAtc;

    template <class Form> Form* openForm(plCreatable* obj, short type = -1)
    {
        // Takes the last entry of the window's form list as the one just opened. Null means that
        // the list is empty or that its last form is of another class, so a test that passes the
        // wrong Form type gets null and not a bad cast.
        fWindow->openObjectForm(obj, type);
        return fWindow->forms().empty() ? nullptr : qobject_cast<Form*>(fWindow->forms().back());
    }

    // The tests read the object right after this returns, so the forms have to write their values
    // back while they are being closed, not later from the event loop.
    void closeForms() { fWindow->mdiArea()->closeAllSubWindows(); }

private slots:
    void init()
    {
        fSettings = new IsolatedSettings;
        fWindow = new PagewrightMain;
        fAtc.reset(new plAnimTimeConvert);
        // The low byte becomes 0x82, bits 1 and 7, and all sixteen high bits are set, which gives
        // 0xFFFF0082. The form shows the low eight only.
        fAtc->fFlags = 0xFFFF0000 | plAnimTimeConvert::kLoop | plAnimTimeConvert::kNoCallbacks;
        fAtc->fBegin = 0.1f;
        // Has more digits than the form displays, so a form that wrote its own text back would
        // change the value.
        fAtc->fEnd = 12.345678f;
        fAtc->fLoopBegin = 1.0f;
        fAtc->fLoopEnd = 2.5f;
        fAtc->fSpeed = 1.25f;
        fAtc->fCurrentAnimTime = 3.0f;
        fAtc->fLastEvalWorldTime = 1234567.891011;
        // One third has no exact decimal form, which makes any trip through text visible in the
        // stop points.
        fAtc->setStopPoints({ 0.5f, 1.0f / 3.0f });
        fAtc->addCallback(new plEventCallbackMsg);
        fAtc->addCallback(new plEventCallbackMsg);
        auto* spline = new plSplineEaseCurve;
        spline->fCoef[2] = 0.7f;
        spline->fBeginWorldTime = 99.125;
        // Only the ease-in curve is set. The tests rely on the ease-out and speed links starting
        // out empty.
        fAtc->setEaseInCurve(spline);
    }

    void cleanup()
    {
        // The window goes first: its forms refer to the converter, and it was created while the
        // isolated settings were already in place.
        delete fWindow;
        delete fSettings;
        fWindow = nullptr;
        fSettings = nullptr;
        fAtc.reset();
    }

    void timeConverterFormShowsItsValues()
    {
        ScriptedPrompts prompts;
        auto* form = openForm<QAnimTimeConvert>(fAtc.get());
        QVERIFY(form);
        QCOMPARE(form->formType(), short(596));
        // From 0x82 exactly the boxes for bits 1 and 7 are checked; the high bits have no
        // influence on these eight.
        for (int bit = 0; bit < 8; ++bit)
            QCOMPARE(form->flagGroup()->flag(bit)->isChecked(), bit == 1 || bit == 7);
        QCOMPARE(form->flagGroup()->flag(4)->text(), QStringLiteral("Needs Reset"));
        // The boxes run four to a row, so flag 7 sits in row 1, column 3 (7 = 1 * 4 + 3).
        QCOMPARE(
            form->flagGroup()->grid()->itemAtPosition(1, 3)->widget(), form->flagGroup()->flag(7));
        // Six significant digits are shown: 12.345678 appears as 12.3457.
        QCOMPARE(form->endEdit()->text(), QStringLiteral("12.3457"));
        QCOMPARE(form->speedEdit()->text(), QStringLiteral("1.25"));
        QCOMPARE(form->callbackTree()->topLevelItemCount(), 2);
        QCOMPARE(form->callbackTree()->topLevelItem(1)->text(0), QStringLiteral("1"));
        // 0x024B is the class index of the callback messages added in init; the second column
        // shows the class name, the first the position counted from 0.
        QCOMPARE(form->callbackTree()->topLevelItem(1)->text(1), classDisplayName(0x024B));
        QCOMPARE(form->callbackTree()->headerItem()->text(0), QStringLiteral("Idx"));
        QCOMPARE(form->stopPointList()->count(), 2);
        QCOMPARE(form->easeInLink()->text(), QStringLiteral("Ease In Curve"));
        QVERIFY(form->easeInLink()->linkLabel()->isEnabled());
        // A link without a curve keeps its place in the form but cannot be followed, so its label
        // is disabled.
        QVERIFY(!form->easeOutLink()->linkLabel()->isEnabled());
        QVERIFY(!form->speedEaseLink()->linkLabel()->isEnabled());
        auto* grid = qobject_cast<QGridLayout*>(form->layout());
        QCOMPARE(grid->contentsMargins(), QMargins(8, 8, 8, 8));
        QCOMPARE(grid->itemAtPosition(5, 0)->widget(), form->speedEaseLink());
    }

    void timeConverterRoundTripsAndWritesEdits()
    {
        ScriptedPrompts prompts;
        // Cuts 0xFFFF0082 down to 0x82, so the first half deals only with bits that have a check
        // box.
        fAtc->fFlags &= 0xFF;
        const QByteArray before = bodyBytes(fAtc.get(), fWindow->resManager());
        openForm<QAnimTimeConvert>(fAtc.get());
        closeForms();
        // Comparing bytes is exact, while QCOMPARE on floats accepts a relative difference of
        // about one in 100000. Replacing 12.345678 by the displayed 12.3457 would therefore show
        // up here.
        QCOMPARE(bodyBytes(fAtc.get(), fWindow->resManager()), before);

        // High flag bits are not shown and are kept.
        fAtc->fFlags |= 0xABCD0000;
        auto* form = openForm<QAnimTimeConvert>(fAtc.get());
        form->flagGroup()->flag(0)->setChecked(true);
        form->flagGroup()->flag(7)->setChecked(false);
        form->loopEndEdit()->setText(QStringLiteral("4.75"));
        // Text that is no number is stored as zero; the former world time does not come back.
        form->worldTimeEdit()->setText(QStringLiteral("not a number"));
        form->stopPointList()->addValue(8.0);
        closeForms();
        // 0xABCD0082 with bit 0 set and bit 7 cleared gives 0xABCD0003.
        QCOMPARE(fAtc->fFlags,
            uint32_t(0xABCD0000 | plAnimTimeConvert::kStopped | plAnimTimeConvert::kLoop));
        QCOMPARE(fAtc->fLoopEnd, 4.75f);
        QCOMPARE(fAtc->fLastEvalWorldTime, 0.0);
        QCOMPARE(fAtc->fEnd, 12.345678f);
        // Vectors compare element by element without tolerance, so the two old stop points must
        // survive untouched when 8.0 is appended.
        QCOMPARE(fAtc->fStopPoints, std::vector<float>({ 0.5f, 1.0f / 3.0f, 8.0f }));
    }

    void callbacksAreAddedAndRemovedAtOnce()
    {
        ScriptedPrompts prompts;
        auto* form = openForm<QAnimTimeConvert>(fAtc.get());
        QTreeWidget* tree = form->callbackTree();

        // The choice has to be queued before the signal is emitted, because the menu is answered
        // while the emit is still running.
        prompts.menuChoices.push_back(QStringLiteral("Add Callback..."));
        emit tree->customContextMenuRequested(QPoint(1, 1));
        // No row has been made current yet, so there is nothing to remove and that entry is
        // disabled.
        QCOMPARE(prompts.menus.back(),
            QStringList(
                { QStringLiteral("Add Callback..."), QStringLiteral("Remove Callback (off)") }));
        QCOMPARE(fAtc->fCallbacks.size(), size_t(3));
        QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("2"));

        // Activating a callback row opens the message as PRC text; removing
        // the callback takes that form away with it.
        plEventCallbackMsg* second = fAtc->fCallbacks[1];
        emit tree->itemActivated(tree->topLevelItem(1), 0);
        QCOMPARE(fWindow->forms().size(), size_t(2));
        QVERIFY(qobject_cast<QPrcEditor*>(fWindow->forms().back()));
        QCOMPARE(fWindow->forms().back()->object(), static_cast<plCreatable*>(second));

        // Kept so that the test can tell by identity which callback is left: after the removal the
        // third must have moved up to index 1.
        plEventCallbackMsg* third = fAtc->fCallbacks[2];
        // The current row decides which callback is removed.
        tree->setCurrentItem(tree->topLevelItem(1));
        prompts.menuChoices.push_back(QStringLiteral("Remove Callback"));
        emit tree->customContextMenuRequested(QPoint(1, 1));
        QCOMPARE(fAtc->fCallbacks.size(), size_t(2));
        QCOMPARE(fAtc->fCallbacks[1], third);
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(fWindow->forms().size(), size_t(1));
    }

    void curveLinksCreateReplaceAndDeleteCurves()
    {
        ScriptedPrompts prompts;
        auto* form = openForm<QAnimTimeConvert>(fAtc.get());

        // A link without a curve offers every class and no "Delete".
        prompts.menuChoices.push_back(QStringLiteral("Const Accel Ease Curve"));
        QTest::mouseClick(form->easeOutLink()->menuLabel(), Qt::LeftButton);
        // The record holds the two entries of the link's menu; the class name chosen above is not
        // among them.
        QCOMPARE(prompts.menus.back(),
            QStringList({ QStringLiteral("Create..."), QStringLiteral("Delete (off)") }));
        // With false as second argument Convert returns null for another class, so a wrong curve
        // fails the check without an exception.
        QVERIFY(plConstAccelEaseCurve::Convert(fAtc->fEaseOutCurve, false));
        QVERIFY(form->easeOutLink()->linkLabel()->isEnabled());
        QCOMPARE(form->easeOutLink()->creatable(), static_cast<plCreatable*>(fAtc->fEaseOutCurve));

        // Open the spline curve's form, then replace the curve: the form of
        // the freed curve goes away without writing back.
        QTest::mouseClick(form->easeInLink()->linkLabel(), Qt::LeftButton);
        QCOMPARE(fWindow->forms().size(), size_t(2));
        QVERIFY(qobject_cast<QATCEaseCurve*>(fWindow->forms().back()));
        // Choosing a class while a curve is present replaces it; no separate delete is needed.
        prompts.menuChoices.push_back(QStringLiteral("ATC Ease Curve"));
        QTest::mouseClick(form->easeInLink()->menuLabel(), Qt::LeftButton);
        QCOMPARE(fAtc->fEaseInCurve->ClassIndex(), short(793));
        QCOMPARE(fWindow->forms().size(), size_t(1));

        prompts.menuChoices.push_back(QStringLiteral("Delete"));
        QTest::mouseClick(form->easeInLink()->menuLabel(), Qt::LeftButton);
        QVERIFY(!fAtc->fEaseInCurve);
        QVERIFY(!form->easeInLink()->linkLabel()->isEnabled());
        QVERIFY(!form->easeInLink()->creatable());
        closeForms();
        // The curve made through the link must survive the form's own write-back on closing.
        QVERIFY(fAtc->fEaseOutCurve);
    }

    void easeCurveFormsShowSplineCoefficientsOnlyForSplines()
    {
        ScriptedPrompts prompts;
        // The ease-in curve from init is a spline, hence form type 795 and a coefficient group.
        auto* form = openForm<QATCEaseCurve>(fAtc->fEaseInCurve);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(795));
        QVERIFY(form->splineGroup());
        QCOMPARE(form->splineGroup()->title(), QStringLiteral("Spline Coefficients"));
        QCOMPARE(form->coefEdit(2)->text(), QStringLiteral("0.7"));
        QCOMPARE(form->beginWorldTimeEdit()->text(), QStringLiteral("99.125"));
        form->coefEdit(3)->setText(QStringLiteral("-2.5"));
        form->lengthEdit()->setText(QStringLiteral("6"));
        closeForms();
        auto* spline = plSplineEaseCurve::Convert(fAtc->fEaseInCurve, false);
        QCOMPARE(spline->fCoef[3], -2.5f);
        // Coefficient 2 was not edited and must not be disturbed by the edit of its neighbour.
        QCOMPARE(spline->fCoef[2], 0.7f);
        QCOMPARE(spline->fLength, 6.0f);
        QCOMPARE(spline->fBeginWorldTime, 99.125);

        // The cast gives both list elements one pointer type, which the deduction of the list type
        // requires.
        for (plATCEaseCurve* curve :
            { new plATCEaseCurve, static_cast<plATCEaseCurve*>(new plConstAccelEaseCurve) }) {
            fAtc->setSpeedEaseCurve(curve);
            curve->fMaxLength = 3.5f;
            auto* plain = openForm<QATCEaseCurve>(curve);
            QVERIFY(plain);
            // One form class serves several curve classes; it takes its type from the curve and
            // leaves the spline group null for these two.
            QCOMPARE(plain->formType(), curve->ClassIndex());
            QVERIFY(!plain->splineGroup());
            QCOMPARE(plain->maxLengthEdit()->text(), QStringLiteral("3.5"));
            // Closed within the round, before the next one puts another curve in this one's place.
            closeForms();
            QCOMPARE(curve->fMaxLength, 3.5f);
        }
    }

    void stageFormEditsTheStage()
    {
        ScriptedPrompts prompts;
        plAnimStage stage;
        stage.fForwardType = plAnimStage::kPlayAuto;
        stage.fBackType = plAnimStage::kPlayKey;
        stage.fAdvanceType = plAnimStage::kAdvanceOnAnyKey;
        stage.fRegressType = 7; // no name for it
        stage.fAnimName = "SitDown";
        // 0xF5 is 1111 0101: bits 0 and 2 are set, bit 1 is clear, and the high four bits must
        // survive the form.
        stage.fNotify = 0xF5;
        stage.fLoops = -1;
        stage.fDoAdvanceTo = true;
        stage.fAdvanceTo = 2;
        stage.fRegressTo = 5;
        const QByteArray before = [&] { return bodyBytes(&stage, fWindow->resManager()); }();

        auto* form = openForm<QAnimStage>(&stage);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(876));
        QCOMPARE(form->forwardBox()->currentText(), QStringLiteral("Auto"));
        QCOMPARE(form->backwardBox()->currentText(), QStringLiteral("Key"));
        QCOMPARE(form->advanceBox()->currentText(), QStringLiteral("Any Key"));
        QCOMPARE(form->advanceBox()->count(), stageAdvanceTypeNames.size());
        QCOMPARE(form->nameEdit()->text(), QStringLiteral("SitDown"));
        QCOMPARE(form->loopsEdit()->text(), QStringLiteral("-1"));
        QVERIFY(form->notifyGroup()->flag(0)->isChecked());
        QVERIFY(!form->notifyGroup()->flag(1)->isChecked());
        QVERIFY(form->notifyGroup()->flag(2)->isChecked());
        QVERIFY(form->advanceToEdit()->isEnabled());
        QVERIFY(!form->regressToEdit()->isEnabled());
        form->regressToBox()->setChecked(true);
        QVERIFY(form->regressToEdit()->isEnabled());
        // Switched back so that the form closes with the stage's own values and the byte
        // comparison below holds.
        form->regressToBox()->setChecked(false);

        // Untouched, nothing changes, the notify byte's unused bits neither.
        closeForms();
        QCOMPARE(stage.fNotify, uint8_t(0xF5));
        QCOMPARE(stage.fRegressType, 7);
        QCOMPARE(bodyBytes(&stage, fWindow->resManager()), before);

        form = openForm<QAnimStage>(&stage);
        // The index in the box is the stored number: entry 0 gives type 0, and entry 1 below
        // replaces the unnamed 7.
        form->forwardBox()->setCurrentIndex(0);
        form->regressBox()->setCurrentIndex(1);
        form->nameEdit()->setText(QStringLiteral("Stand"));
        form->advanceToBox()->setChecked(false);
        // The number is stored even though its box is unchecked, so the flag and the value are
        // written independently.
        form->advanceToEdit()->setText(QStringLiteral("4"));
        form->loopsEdit()->setText(QStringLiteral("x"));
        closeForms();
        QCOMPARE(stage.fForwardType, 0);
        QCOMPARE(stage.fRegressType, 1);
        QCOMPARE(stage.fAnimName, plString("Stand"));
        QVERIFY(!stage.fDoAdvanceTo);
        QCOMPARE(stage.fAdvanceTo, 4);
        QCOMPARE(stage.fLoops, 0);
    }
};

// The windows need an application object, which this macro creates. The moc file is included
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(AnimFormsTest)
#include "AnimFormsTest.moc"
