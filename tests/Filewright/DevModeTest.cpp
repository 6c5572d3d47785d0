// The device-mode document: the record shown in its form, the values that
// can be changed, and what is written back.

#include "FilewrightTestSupport.h"

#include "FilewrightMain.h"
#include "documents/QPlasmaDevModeDat.h"

#include "Stream/hsFileStream.h"
#include "StringConvert.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>

namespace {
// Gives each field a value that can be recognised in the form and in the file read back. The depth
// is left to the caller because it decides between windowed and full screen.
hsG3DDeviceModeRecord sampleRecord(uint32_t depth)
{
    hsG3DDeviceRecord device;
    device.fRecordVersion = 11;
    device.fFlags = 3;
    device.fDeviceType = 4;
    device.fDriverDesc = "desc";
    device.fDeviceDesc = "card";
    device.fCaps.set(4);
    device.fCaps.set(32);
    // 256 * 1024 * 1024, which the form is expected to show as "268435456 (256 MB)".
    device.fMemoryBytes = 268435456;
    device.fZBiasRating = 0.5f;
    device.fAASetting = 2;
    device.fMaxAnisotropicSamples = 8;
    hsG3DDeviceMode mode;
    mode.fFlags = 0x1C;
    mode.fWidth = 1024;
    mode.fHeight = 768;
    mode.fDepth = depth;
    hsG3DDeviceModeRecord record;
    record.setDevice(device);
    record.setMode(mode);
    record.setTextureQuality(75);
    return record;
}

void writeRecord(const QString& path, const hsG3DDeviceModeRecord& record)
{
    hsFileStream file;
    // QVERIFY returns from this helper only: a failure is recorded, but the calling test goes on.
    QVERIFY(file.open(toPlString(path), fmCreate));
    record.write(&file);
    file.close();
}

// A file that does not open gives a default record, so the failure shows up in the caller's
// comparisons.
hsG3DDeviceModeRecord readRecord(const QString& path)
{
    hsFileStream file;
    hsG3DDeviceModeRecord record;
    if (file.open(toPlString(path), fmRead))
        record.read(&file);
    return record;
}

// Searches labels at any depth for an exact text. It proves that the text is shown somewhere, not
// that it stands beside the right field.
bool showsText(QWidget* form, const QString& text)
{
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->text() == text)
            return true;
    return false;
}
} // namespace

class DevModeTest : public QObject {
    Q_OBJECT

    QTemporaryDir fSettingsDir;
    // Shared by the tests of this class, so files outlive the test that wrote them. A test that
    // loads dev_mode.dat therefore writes it first.
    QTemporaryDir fDir;
    QString path(const QString& name) const { return fDir.filePath(name); }

private slots:
    void initTestCase() { useTemporarySettings(fSettingsDir); }

    void nameTables();
    void formShowsTheRecord();
    // Qt Test pairs a test with its rows by the "_data" ending, so the two names have to be
    // changed together.
    void editedValuesAreWrittenBack_data();
    void editedValuesAreWrittenBack();
    void editsMakeTheDocumentDirty();
    void damagedFileFailsToLoad();
};

void DevModeTest::nameTables()
{
    QCOMPARE(recordFlagsText(0), QString("None"));
    // 3 is 1 + 2 and shows both names. An unknown bit is mentioned only when no known one is set:
    // 5 is 1 + 4 and gives just "Discarded", while 4 alone gives "UNKNOWN: 0x4".
    QCOMPARE(recordFlagsText(3), QString("Discarded | Invalid"));
    QCOMPARE(recordFlagsText(2), QString("Invalid"));
    QCOMPARE(recordFlagsText(4), QString("UNKNOWN: 0x4"));
    QCOMPARE(recordFlagsText(5), QString("Discarded"));
    QCOMPARE(recordFlagsText(0x1C), QString("UNKNOWN: 0x1C"));
    QCOMPARE(deviceTypeName(0), QString("UNKNOWN"));
    QCOMPARE(deviceTypeName(4), QString("Direct3D_TnL"));
    QCOMPARE(capabilityName(0), QString("None"));
    QCOMPARE(capabilityName(32), QString("NoAniso"));
    QCOMPARE(capabilityName(33), QString("UNKNOWN"));
}

void DevModeTest::formShowsTheRecord()
{
    // Depth 0 stands for windowed, which is why the windowed box has to be checked and the depth
    // selector disabled at the end.
    writeRecord(path("dev_mode.dat"), sampleRecord(0));
    QPlasmaDevModeDat doc(nullptr);
    QVERIFY(doc.loadFile(path("dev_mode.dat")));
    QVERIFY(!doc.isDirty());
    QVERIFY(showsText(&doc, "Discarded | Invalid"));
    QVERIFY(showsText(&doc, "UNKNOWN: 0x1C"));
    QVERIFY(showsText(&doc, "Direct3D_TnL"));
    QVERIFY(showsText(&doc, "268435456 (256 MB)"));
    QVERIFY(showsText(&doc, "0.5"));
    QVERIFY(showsText(&doc, "No"));
    QCheckBox* windowed = nullptr;
    // The windowed box is recognised by its empty text, as the capability boxes carry labels. The
    // two capabilities set in the sample must be checked and locked against editing, the others
    // clear. Without an unlabelled box the pointer stays null and the check after the loop fails.
    for (QCheckBox* box : doc.findChildren<QCheckBox*>()) {
        if (box->text().isEmpty())
            windowed = box;
        else if (box->text() == "Hardware" || box->text() == "NoAniso")
            QVERIFY(box->isChecked() && !box->isEnabled());
        else
            QVERIFY2(!box->isChecked(), qPrintable(box->text()));
    }
    QVERIFY(windowed && windowed->isChecked());
    QVERIFY(!doc.findChild<QComboBox*>()->isEnabled());
    QCOMPARE(doc.findChild<QComboBox*>()->currentIndex(), 0);
}

void DevModeTest::editedValuesAreWrittenBack_data()
{
    QTest::addColumn<uint32_t>("depth");
    QTest::addColumn<int>("windowed"); // -1 leave, 0 clear, 1 set
    QTest::addColumn<int>("selector"); // -1 leave
    QTest::addColumn<uint32_t>("written");
    // The selector's entry 0 is written as 16 and entry 1 as 32. The second row loads a windowed
    // record, clears the box and picks entry 1, so 32 is expected; the last loads 24, touches
    // neither control and still ends at 16.
    QTest::newRow("windowed stays windowed") << 0u << -1 << -1 << 0u;
    QTest::newRow("full screen, high") << 0u << 0 << 1 << 32u;
    QTest::newRow("full screen, low") << 32u << -1 << 0 << 16u;
    QTest::newRow("24 bit becomes 16") << 24u << -1 << -1 << 16u;
}

void DevModeTest::editedValuesAreWrittenBack()
{
    QFETCH(uint32_t, depth);
    QFETCH(int, windowed);
    QFETCH(int, selector);
    QFETCH(uint32_t, written);
    const QString file = path("edit_dev_mode.dat");
    writeRecord(file, sampleRecord(depth));
    QPlasmaDevModeDat doc(nullptr);
    QVERIFY(doc.loadFile(file));
    // The box is handled before the selector, in the order a user has to follow, since the
    // selector is disabled while windowed is checked.
    for (QCheckBox* box : doc.findChildren<QCheckBox*>())
        if (box->text().isEmpty() && windowed >= 0)
            box->setChecked(windowed == 1);
    if (selector >= 0)
        doc.findChild<QComboBox*>()->setCurrentIndex(selector);
    // Controls are taken by their position among the form's children: the edits are width and
    // height, the sliders anti-aliasing, anisotropy and texture quality. Reordering them in the
    // form means changing the indexes here.
    const QList<QLineEdit*> edits = doc.findChildren<QLineEdit*>();
    edits[0]->setText("1920");
    edits[1]->setText("tall");
    const QList<QSlider*> sliders = doc.findChildren<QSlider*>();
    sliders[0]->setValue(3);
    sliders[1]->setValue(16);
    sliders[2]->setValue(40);
    QVERIFY(doc.saveTo(file));

    // The flags, the device description and capability 32 were not edited, so finding them in the
    // file shows that saving carries over what the form does not change.
    const hsG3DDeviceModeRecord back = readRecord(file);
    QCOMPARE(back.getMode().fDepth, written);
    QCOMPARE(back.getMode().fWidth, 1920u);
    QCOMPARE(back.getMode().fHeight, 0u); // not a number
    QCOMPARE(back.getMode().fFlags, 0x1Cu);
    QCOMPARE(int(back.getDevice().fAASetting), 3);
    QCOMPARE(int(back.getDevice().fMaxAnisotropicSamples), 16);
    QCOMPARE(int(back.getTextureQuality()), 40);
    QCOMPARE(back.getDevice().fDeviceDesc, plString("card"));
    QVERIFY(back.getDevice().fCaps.get(32));
}

void DevModeTest::editsMakeTheDocumentDirty()
{
    ScriptedDialogs dialogs;
    writeRecord(path("dev_mode.dat"), sampleRecord(32));
    FilewrightMain window;
    window.loadFile(path("dev_mode.dat"));
    QCOMPARE(window.tabs()->count(), 1);
    QCOMPARE(window.tabs()->tabText(0), QString("dev_mode.dat"));
    QPlasmaDocument* doc = window.document(0);
    QCOMPARE(doc->kind(), kDocDevMode);
    QVERIFY(!doc->isDirty());
    // The sample holds 75, so 10 is a real change. A slider set to the value it already has emits
    // nothing and would leave the document clean.
    doc->findChildren<QSlider*>()[2]->setValue(10);
    QVERIFY(doc->isDirty());
    QCOMPARE(window.tabs()->tabText(0), QString("* dev_mode.dat"));

    // The encryption menu marks it dirty, but the file stays plain.
    doc->setEncryption(plEncryptedStream::EncXtea);
    window.action(FilewrightMain::aSave)->trigger();
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(!plEncryptedStream::IsFileEncrypted(toPlString(path("dev_mode.dat"))));
    QCOMPARE(int(readRecord(path("dev_mode.dat")).getTextureQuality()), 10);
}

void DevModeTest::damagedFileFailsToLoad()
{
    // Five bytes, too few for the record's fields, so reading has to fail partway and loadFile has
    // to report it.
    writeBytes(path("bad_dev_mode.dat"), "DEVM\x01");
    QPlasmaDevModeDat doc(nullptr);
    QVERIFY(!doc.loadFile(path("bad_dev_mode.dat")));
    QVERIFY(!doc.loadFile(path("missing_dev_mode.dat")));
    QPlasmaDevModeDat other(nullptr);
    // The parent folders do not exist, so the file cannot be created, and the failure has to come
    // back as false.
    QVERIFY(!other.saveTo(path("no/such/folder/dev_mode.dat")));
}

// Creates the QApplication that the widgets need. The moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(DevModeTest)
#include "DevModeTest.moc"
