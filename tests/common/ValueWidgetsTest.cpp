/*
 * Checks the colour box, the colour edit built around it and the link label by sending mouse
 * events, rendering to an image and reading child widgets. A click on the box inside a colour edit
 * runs a replaceable picker, whose answer becomes the new colour while alpha stays. As in the
 * number edits, an alpha the spin box cannot show exactly is kept until the user changes it. The
 * picker is shared by all colour edits, so the test that replaces it clears it again.
 */
#include "QColorBox.h"
#include "QColorEdit.h"
#include "QLinkLabel.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Sends a press at `from` and a release at `to` with the given button.
void click(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
{
    // Both events go to the same widget even when a point lies outside it, much as a real drag
    // keeps reporting to the widget that was pressed.
    QTest::mousePress(widget, button, Qt::NoModifier, from);
    QTest::mouseRelease(widget, button, Qt::NoModifier, to);
}
}

class ValueWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void clicksActivateOnlyWhenPressAndReleaseAreInside_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("activations");
        for (QString widget : { "box", "link" }) {
            QTest::newRow(qPrintable(widget + " inside"))
                << widget << QPoint(5, 5) << QPoint(6, 6) << int(Qt::LeftButton) << 1;
            QTest::newRow(qPrintable(widget + " ends outside"))
                << widget << QPoint(5, 5) << QPoint(500, 5) << int(Qt::LeftButton) << 0;
            QTest::newRow(qPrintable(widget + " starts outside"))
                << widget << QPoint(-5, 5) << QPoint(5, 5) << int(Qt::LeftButton) << 0;
            QTest::newRow(qPrintable(widget + " right button"))
                << widget << QPoint(5, 5) << QPoint(5, 5) << int(Qt::RightButton) << 0;
        }
    }
    void clicksActivateOnlyWhenPressAndReleaseAreInside()
    {
        QFETCH(QString, widget);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, button);
        QFETCH(int, activations);
        QWidget* target;
        if (widget == "box")
            target = new QColorBox;
        else
            target = new QLinkLabel("Subscribe");
        // The fixed size decides which points count as inside: (5, 5) and (6, 6) do, (500, 5) and
        // (-5, 5) do not.
        target->resize(40, 20);
        // The signal is named as text because QWidget has no activated(); the string is looked up
        // in the real class at run time.
        QSignalSpy spy(target, SIGNAL(activated()));
        click(target, from, to, Qt::MouseButton(button));
        QCOMPARE(spy.count(), activations);
        delete target;
    }

    void colorBoxFillsAndFramesItsRectangle()
    {
        QColorBox box;
        QVERIFY(!box.color().isValid());
        box.resize(10, 8);
        box.setColor(QColor(255, 0, 0));
        QImage image(box.size(), QImage::Format_ARGB32);
        // A white start shows that both the red and the black pixels were painted by the box.
        image.fill(Qt::white);
        box.render(&image);
        QCOMPARE(QColor(image.pixel(5, 4)), QColor(255, 0, 0));
        // In a 10 by 8 box the last column is 9 and the last row is 7, so these points catch a
        // frame drawn one pixel outside the widget.
        QCOMPARE(QColor(image.pixel(9, 4)), QColor(0, 0, 0));
        QCOMPARE(QColor(image.pixel(5, 7)), QColor(0, 0, 0));
        QCOMPARE(QColor(image.pixel(0, 0)), QColor(0, 0, 0));
    }

    void colorEditWithAlphaKeepsAnAlphaTheUserLeavesAlone()
    {
        QColorEdit edit(true);
        QCOMPARE(edit.color(), hsColorRGBA(0, 0, 0, 1));
        auto* spin = edit.findChild<QDoubleSpinBox*>();
        QVERIFY(spin);
        QCOMPARE(spin->decimals(), 3);
        QCOMPARE(spin->maximum(), 1.0);
        QCOMPARE(spin->singleStep(), 0.005);
        QVERIFY(edit.findChild<QLabel*>());
        // The box shows three decimals; an alpha left alone keeps its own,
        // also one outside the box's range.
        edit.setColor(hsColorRGBA(0.25f, 0.5f, 0.75f, 0.12345f));
        // 0.12345 is rounded to 0.123 for display. That rounding must not count as a user change,
        // or color() would lose the remaining digits.
        QCOMPARE(spin->value(), 0.123);
        QCOMPARE(edit.color().a, 0.12345f);
        QCOMPARE(edit.color().g, 0.5f);
        edit.setColor(hsColorRGBA(0.25f, 0.5f, 0.75f, 1.5f));
        // The spin box clamps 1.5 to its maximum of 1, while color() goes on returning 1.5.
        QCOMPARE(spin->value(), 1.0);
        QCOMPARE(edit.color().a, 1.5f);
        // A real change of the spin box value replaces the kept 1.5.
        spin->setValue(0.5);
        QCOMPARE(edit.color().a, 0.5f);
    }

    void colorEditWithoutAlphaCarriesAlphaUnchanged()
    {
        QColorEdit edit(false);
        QVERIFY(!edit.findChild<QDoubleSpinBox*>());
        QVERIFY(!edit.findChild<QLabel*>());
        edit.setColor(hsColorRGBA(1.0f, 0.0f, 0.0f, 0.12345f));
        QCOMPARE(edit.color().a, 0.12345f);
        // The swatch shows the colour opaque.
        auto* box = edit.findChild<QColorBox*>();
        // A swatch given the real alpha of 0.12345 would look almost blank, so the box gets the
        // colour with full alpha.
        QCOMPARE(box->color().alphaF(), 1.0);
        QCOMPARE(box->color().redF(), 1.0);
        QVERIFY(box->minimumWidth() >= 24 && box->minimumHeight() >= 24);
    }

    void colorDialogChoiceKeepsAlphaAndCancelChangesNothing()
    {
        QColorEdit edit(true);
        edit.setColor(hsColorRGBA(0.0f, 0.0f, 1.0f, 0.25f));
        QColor offered;
        QColor answer = QColor(0, 255, 0);
        // The picker stands in for the modal dialog, which would block the test. It captures by
        // reference, so assigning to answer later changes what the next click returns.
        QColorEdit::setColorPicker([&](const QColor& initial, QWidget*) {
            offered = initial;
            return answer;
        });
        auto* box = edit.findChild<QColorBox*>();
        click(box, QPoint(3, 3), QPoint(3, 3));
        // The comparison includes alpha, so this also proves that the picker is offered the opaque
        // colour and not the 0.25.
        QCOMPARE(offered, QColor(0, 0, 255));
        QCOMPARE(edit.color(), hsColorRGBA(0.0f, 1.0f, 0.0f, 0.25f));

        // An invalid colour is how the picker reports a cancelled dialog.
        answer = QColor();
        click(box, QPoint(3, 3), QPoint(3, 3));
        QCOMPARE(edit.color(), hsColorRGBA(0.0f, 1.0f, 0.0f, 0.25f));
        // The picker is static and refers to locals of this test, so it must not outlive them.
        QColorEdit::setColorPicker({});
    }

    void setAlphaLeavesTheSwatchAlone()
    {
        QColorEdit edit(true);
        edit.setColor(hsColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
        auto* box = edit.findChild<QColorBox*>();
        QColor before = box->color();
        edit.setAlpha(0.5);
        QCOMPARE(box->color(), before);
        QCOMPARE(edit.color().a, 0.5f);
    }

    void linkLabelLooksLikeALink()
    {
        QLinkLabel link("Subscribe");
        QVERIFY(link.font().underline());
        // Active and inactive windows use separate palette groups. Both need the blue, or the link
        // would change colour when its window loses focus.
        QCOMPARE(link.palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(link.palette().color(QPalette::Inactive, QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(
            link.palette().color(QPalette::Disabled, QPalette::WindowText) != QColor(0, 0, 255));
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link.text(), QString("Subscribe"));
    }
};

QTEST_MAIN(ValueWidgetsTest)
#include "ValueWidgetsTest.moc"
