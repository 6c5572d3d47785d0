/*
 * Drives the number edits and the matrix grid through setters and simulated keys, then compares
 * the text shown with the value returned. The idea behind most checks is that an edit keeps the
 * number it was given beside a text shortened to six digits: while the text is untouched that
 * number comes back, and once it is edited the text is parsed instead. Slots ending in _data fill
 * a table that Qt Test feeds row by row to the slot named without that ending. Each test builds
 * its own widgets, so no widget state passes between them.
 */
#include "QFloatEdit.h"
#include "QIntEdit.h"
#include "QMatrix44.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QtTest>

#include <cstring>

class NumberWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void floatEditShowsSixDigitsButKeepsAnUntouchedValue_data()
    {
        // The column names and types must match the QFETCH lines of the test that reads them,
        // since the lookup happens at run time.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("long") << 3.14159265358979 << "3.14159";
        QTest::newRow("tiny") << 1e-07 << "1e-07";
        QTest::newRow("integer") << -12.0 << "-12";
        QTest::newRow("large") << 123456789.0 << "1.23457e+08";
    }
    void floatEditShowsSixDigitsButKeepsAnUntouchedValue()
    {
        QFETCH(double, value);
        QFETCH(QString, shown);
        QFloatEdit edit;
        edit.setValue(value);
        QCOMPARE(edit.text(), shown);
        // Parsing the text would fail here: "1.23457e+08" reads as 123457000, not the 123456789
        // that was set.
        QCOMPARE(edit.value(), value);
    }

    void floatEditGivesAnUntouchedFloatBackBitForBit_data()
    {
        QTest::addColumn<uint>("bits");
        // The rows hold integers because a conversion between float and double may turn a
        // signalling NaN into a quiet one, 0x7F800001 into 0x7FC00001.
        QTest::newRow("signalling NaN") << 0x7F800001u;
        QTest::newRow("negative NaN with payload") << 0xFFA5A5A5u;
        QTest::newRow("quiet NaN with payload") << 0x7FC12345u;
        QTest::newRow("negative zero") << 0x80000000u;
        QTest::newRow("denormal") << 0x00000003u;
        QTest::newRow("more digits than shown") << 0x3F9E0652u; // 1.23456789
    }
    void floatEditGivesAnUntouchedFloatBackBitForBit()
    {
        QFETCH(uint, bits);
        float given;
        std::memcpy(&given, &bits, sizeof given);
        QFloatEdit edit;
        edit.setValue(given);
        const float back = edit.floatValue();
        uint32_t backBits;
        std::memcpy(&backBits, &back, sizeof backBits);
        // Bits are compared, not floats: a NaN is unequal to itself, and -0.0 == 0.0 would hide a
        // lost sign.
        QCOMPARE(backBits, uint32_t(bits));

        QMatrix44 grid;
        hsMatrix44 m;
        m.Reset();
        // Float 7 belongs to column 1, row 3 counted from zero, so it passes through edit(13) of
        // the grid.
        m.data[7] = given;
        grid.setValue(m);
        const float cell = grid.value().data[7];
        std::memcpy(&backBits, &cell, sizeof backBits);
        QCOMPARE(backBits, uint32_t(bits));

        // Edited, the text is what counts.
        edit.setText(QStringLiteral("2.5"));
        QCOMPARE(edit.floatValue(), 2.5f);
    }

    void editedTextIsReadAsTypedAndNonsenseAsZero()
    {
        QFloatEdit edit;
        edit.setValue(2.718281828);
        QTest::keyClick(&edit, Qt::Key_End);
        // The text set above shows as "2.71828". Deleting one character must also drop the kept
        // 2.718281828, or value() would still return it.
        QTest::keyClick(&edit, Qt::Key_Backspace); // "2.7182"
        QCOMPARE(edit.value(), 2.7182);
        edit.selectAll();
        // A lone minus sign has to be accepted as the start of a negative number, although it is
        // no number yet and reads as 0.
        QTest::keyClicks(&edit, "-");
        QCOMPARE(edit.text(), QString("-"));
        QCOMPARE(edit.value(), 0.0);

        QIntEdit ints;
        ints.setValue(-5);
        QCOMPARE(ints.text(), QString("-5"));
        QCOMPARE(ints.value(), -5);
        ints.clear();
        QCOMPARE(ints.value(), 0);
        QTest::keyClicks(&ints, "42x");
        QCOMPARE(ints.text(), QString("42")); // the validator refuses the letter
        QCOMPARE(ints.value(), 42);
    }

    void everyAcceptedTextReadsBackAsItShows_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("floatValue");
        QTest::addColumn<int>("intValue");
        // Group separators and decimal commas are refused as they are typed,
        // since the value is read in the C locale and would come back as 0.
        for (const char* locale : { "en_US", "de_DE" }) {
            const QByteArray name(locale);
            // The comma is dropped while typing, so "1,000" leaves "1000" in both edits.
            QTest::newRow((name + " grouped").constData()) << locale << "1,000" << 1000.0 << 1000;
            QTest::newRow((name + " comma").constData()) << locale << "1,5" << 15.0 << 15;
            // The integer edit refuses the point as well and joins the digits to 15.
            QTest::newRow((name + " point").constData()) << locale << "1.5" << 1.5 << 15;
            // The float edit takes the exponent and reads 2000, while the integer edit drops the
            // "e" and keeps 23.
            QTest::newRow((name + " exponent").constData()) << locale << "2e3" << 2000.0 << 23;
        }
    }
    void everyAcceptedTextReadsBackAsItShows()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, floatValue);
        QFETCH(int, intValue);
        // A default constructed QLocale copies the current default. The edits are built while the
        // row's locale is in force, because validators pick up the default locale on construction.
        // It is put back before the first QCOMPARE, which returns from the test on failure and
        // would leave the wrong locale for later tests.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        QFloatEdit edit;
        QIntEdit ints;
        QLocale::setDefault(previous);
        edit.clear();
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.value(), floatValue);
        QCOMPARE(edit.text().toDouble(), floatValue);
        ints.clear();
        QTest::keyClicks(&ints, typed);
        QCOMPARE(ints.value(), intValue);
        QCOMPARE(ints.text().toInt(), intValue);
    }

    void rangesReachTheValidators()
    {
        QFloatEdit edit;
        edit.setRange(-1.0, 1.0, 2);
        auto* validator = qobject_cast<const QDoubleValidator*>(edit.validator());
        // The cast gives null for another validator type, and QVERIFY then leaves the test before
        // the pointer is used.
        QVERIFY(validator);
        QCOMPARE(validator->bottom(), -1.0);
        QCOMPARE(validator->decimals(), 2);
        QIntEdit ints;
        ints.setRange(0, 9);
        ints.clear();
        // The "2" is refused because 12 lies above the top of 9 and more digits could not bring it
        // back into range.
        QTest::keyClicks(&ints, "12");
        QCOMPARE(ints.text(), QString("1"));
    }

    void sizeHintsFitTenDigitsAndTheLineHeight()
    {
        QFloatEdit edit;
        QIntEdit ints;
        QFontMetrics metrics(edit.font());
        // Room for a sign and ten digits plus 2 pixels, measured in the edit's own font so that
        // the check holds on any platform.
        QCOMPARE(edit.sizeHint().width(), metrics.horizontalAdvance("-1234567890") + 2);
        QCOMPARE(edit.minimumSizeHint().width(), metrics.horizontalAdvance("-1234") + 2);
        // The qualified call skips the override and asks the base class for its normal line
        // height.
        QCOMPARE(edit.sizeHint().height(), edit.QLineEdit::sizeHint().height());
        QCOMPARE(edit.minimumSizeHint().height(), edit.QLineEdit::sizeHint().height());
        QCOMPARE(ints.sizeHint(), edit.sizeHint());
        QCOMPARE(edit.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(edit.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }

    void matrixMapsColumnsToGridColumnsAndRoundTrips()
    {
        QMatrix44 grid;
        auto* layout = qobject_cast<QGridLayout*>(grid.layout());
        QVERIFY(layout);
        // Gives an empty string for an empty cell or a widget that is no label, so a missing
        // heading fails the comparison instead of crashing.
        auto header = [&](int row, int col) {
            auto* item = layout->itemAtPosition(row, col);
            auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
            return label ? label->text() : QString();
        };
        QCOMPARE(header(0, 1), QString("cX"));
        QCOMPARE(header(0, 4), QString("Pos"));
        QCOMPARE(header(3, 0), QString("Z"));
        QVERIFY(!layout->itemAtPosition(4, 0));
        QVERIFY(!layout->itemAtPosition(0, 0));
        // Headings take row 0 and column 0, so cell (row 1, column 2) sits at grid position (2, 3)
        // and has index 1 * 4 + 2 = 6.
        QCOMPARE(layout->itemAtPosition(2, 3)->widget(), grid.edit(6));

        // Edits are numbered along rows but the floats along columns: edit row * 4 + col shows
        // data[col * 4 + row]. Distinct values make a swapped index visible.
        hsMatrix44 m;
        for (int i = 0; i < 16; ++i)
            m.data[i] = float(i) + 0.5f;
        m.data[13] = 0.1f; // not exact in six digits: kept while untouched
        grid.setValue(m);
        QCOMPARE(grid.edit(0)->text(), QString("0.5")); // float 0
        QCOMPARE(grid.edit(1)->text(), QString("4.5")); // row 1, column cY: float 4
        QCOMPARE(grid.edit(3)->text(), QString("12.5")); // Pos column of row X
        QCOMPARE(grid.edit(12)->text(), QString("3.5")); // header-less row: float 3
        QVERIFY(grid.value() == m);

        // Row 3, column 3 is on the diagonal, so edit and float share the index 15. Its neighbour
        // must stay as it was set.
        grid.edit(15)->setText("7");
        hsMatrix44 edited = grid.value();
        QCOMPARE(edited.data[15], 7.0f);
        QCOMPARE(edited.data[14], m.data[14]);
    }
};

QTEST_MAIN(NumberWidgetsTest)
#include "NumberWidgetsTest.moc"
